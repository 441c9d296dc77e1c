// The condition tables: the Response table A$ and the Process table C$.
#ifndef ZANDRIFT_LISTING_COND_H
#define ZANDRIFT_LISTING_COND_H

// Every row of A$ ('A') or C$ ('C'), then an empty line.
void condtable(int table);

void dump_cond(void);

#endif
