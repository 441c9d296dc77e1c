#ifndef ZANDRIFT_DOS_MATH_H
#define ZANDRIFT_DOS_MATH_H

double pow(double x, double y);

#endif
