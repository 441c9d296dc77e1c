// ZX81 five-byte numbers: their values, and their text as PRINT writes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zx81/number.h"

namespace {

struct Printed {
    unsigned char five[5];
    const char *text;
};

// What the ZX81 ROM's PRINT wrote for numbers it had computed with LET,
// from the programs of ../shared/zx81-print (made again with
// tools/zxprint_cases.py): the five bytes, the text, the program and its LET.
const Printed kSaved[] = {
    {{0x7F, 0x2A, 0xAA, 0xAA, 0xAA}, "0.33333333"},      // prog00 A=1/3
    {{0x80, 0x2A, 0xAA, 0xAA, 0xAA}, "0.66666667"},      // prog00 B=2/3
    {{0x9B, 0x6B, 0x79, 0xA2, 0xA0}, "123456790"},       // prog00 C=123456789
    {{0x98, 0x3C, 0x61, 0x4E, 0x00}, "12345678"},        // prog00 D=12345678
    {{0x9B, 0x3E, 0xBC, 0x1F, 0xF0}, "100000000"},       // prog00 E=99999999.5
    {{0x73, 0x51, 0xB7, 0x17, 0x59}, ".0001"},           // prog00 F=0.0001
    {{0x70, 0x27, 0xC5, 0xAC, 0x47}, ".00001"},          // prog00 G=0.00001
    {{0x83, 0xA0, 0x00, 0x00, 0x00}, "-5"},              // prog00 H=-5
    {{0xA2, 0x15, 0x02, 0xF9, 0x00}, "10000000000"},     // prog00 I=10000000000
    {{0x7E, 0x12, 0x49, 0x24, 0x92}, "0.14285714"},      // prog00 J=1/7
    {{0xE5, 0x00, 0x00, 0x00, 0x00}, "1.2676506E+30"},   // prog00 K=2**100
    {{0x1D, 0x00, 0x00, 0x00, 0x00}, "7.8886091E-31"},   // prog00 L=1/(2**100)
    {{0x00, 0x00, 0x00, 0x00, 0x00}, "0"},               // prog00 M=0
    {{0x9B, 0x3E, 0xBC, 0x20, 0x00}, "100000000"},       // prog00 N=100000000
    {{0x9B, 0x3E, 0xBC, 0x1F, 0xE0}, "99999999"},        // prog00 O=99999999
    {{0x80, 0x00, 0x00, 0x00, 0x00}, "0.5"},             // prog00 P=0.5
    {{0x74, 0x81, 0x74, 0x2D, 0xF1}, "-.00012345679"},   // prog00 Q=-0.000123456789
    {{0x87, 0x76, 0xE9, 0xE0, 0x3F}, "123.45679"},       // prog00 R=123.456789
    {{0x95, 0x16, 0xB4, 0x3F, 0x21}, "1234567.9"},       // prog00 S=1234567.891
    {{0x7D, 0x4C, 0xCC, 0xCC, 0xCD}, "0.1"},             // prog00 T=0.1
    {{0x80, 0x7F, 0xFF, 0xFF, 0xEB}, "1"},               // prog01 A=0.999999995
    {{0x81, 0x80, 0x00, 0x00, 0x00}, "-1"},              // prog01 B=-1
    {{0xFF, 0x00, 0x00, 0x00, 0x00}, "8.5070592E+37"},   // prog01 C=2**126
    {{0x02, 0x00, 0x00, 0x00, 0x00}, "5.8774718E-39"},   // prog01 D=1/(2**126)/2
    {{0x7A, 0x23, 0xD7, 0x0A, 0x3D}, ".01"},             // prog01 E=0.01
    {{0x7D, 0x4C, 0xCC, 0xCB, 0x75}, ".09999999"},       // prog01 F=0.09999999
    {{0x91, 0x43, 0x50, 0x00, 0x00}, "100000"},          // prog01 G=100000
    {{0x7F, 0xAA, 0xAA, 0xAA, 0xAA}, "-0.33333333"},     // prog01 H=-1/3
    {{0x65, 0x2B, 0xCC, 0x77, 0x05}, "5E-9"},            // prog01 I=5/10**9
    {{0x90, 0x7F, 0xFF, 0x00, 0x00}, "65535"},           // prog01 J=65535
    {{0x91, 0x00, 0x00, 0x00, 0x00}, "65536"},           // prog01 K=65536
    {{0xA1, 0x00, 0x00, 0x00, 0x00}, "4294967300"},      // prog01 L=4294967296
    {{0x82, 0x49, 0x0F, 0xDA, 0x9E}, "3.1415927"},       // prog01 M=3.14159265
    {{0x63, 0x09, 0x70, 0x5F, 0x41}, "1E-9"},            // prog01 N=0.000000001
    {{0x02, 0x59, 0xC7, 0xDC, 0xA0}, "9.9999998E-39"},   // prog01 O=1/10**19/10**19
    {{0xFF, 0x7F, 0xC9, 0x9E, 0x5E}, "1.7E+38"},         // prog01 P=1.7*10**37*10
    {{0x70, 0x27, 0xC5, 0xAC, 0x28}, "9.9999999E-6"},    // prog01 Q=9.9999999/10**6
    {{0x70, 0x27, 0xC5, 0xAC, 0x3D}, ".00001"},          // prog01 R=1/10**5
    {{0x7D, 0x7C, 0xB9, 0x23, 0xA3}, "0.1234"},          // prog01 S=0.1234
    {{0x84, 0x48, 0x00, 0x00, 0x00}, "12.5"},            // prog01 T=12.5
    {{0x8E, 0x07, 0x37, 0x19, 0xAC}, "8653.7751"},       // prog02 A=67906173/7847
    {{0x5D, 0xCC, 0xDA, 0x35, 0xEB}, "-2.328902E-11"},   // prog02 B=-2328902/10**17
    {{0x20, 0x37, 0x29, 0xDC, 0xCE}, "9.030659E-30"},    // prog02 C=90306591/10**37
    {{0x8C, 0xF5, 0x00, 0xC4, 0xD7}, "-3920.0481"},      // prog02 D=-38745755/9884
    {{0x77, 0x04, 0x87, 0xE9, 0xA9}, ".0010111306"},     // prog02 E=10111306/10**10
    {{0x6B, 0x56, 0xAA, 0x52, 0x36}, "3.9984531E-7"},    // prog02 F=39984531/10**14
    {{0x8F, 0xC4, 0x7C, 0xB2, 0x53}, "-25150.348"},      // prog02 G=-96401285/3833
    {{0xDD, 0xE1, 0xA0, 0xBC, 0x8C}, "-8.7285557E+27"},  // prog02 H=-87285556*10**20
    {{0xD6, 0x77, 0x8D, 0xEE, 0xB2}, "7.4818734E+25"},   // prog02 I=74818733*10**18
    {{0xB1, 0x27, 0x57, 0x09, 0x94}, "3.6798453E+14"},   // prog02 J=36798453*10**7
    {{0x8C, 0x2E, 0xB4, 0xC6, 0x9B}, "2795.2985"},       // prog02 K=8316013/2975
    {{0xE2, 0xF3, 0x29, 0xEE, 0x03}, "-3.0102219E+29"},  // prog02 L=-30102219*10**22
    {{0x91, 0x1D, 0xCC, 0xD3, 0x3E}, "80793.65"},        // prog02 M=24722857/306
    {{0x68, 0xE1, 0x7E, 0x37, 0x22}, "-5.2501687E-8"},   // prog02 N=-52501687/10**15
    {{0x92, 0xC7, 0x17, 0x2B, 0x58}, "-203868.68"},      // prog02 O=-51171038/251
    {{0x80, 0x6C, 0xE4, 0x35, 0x44}, "0.92535718"},      // prog02 P=92535718/10**8
    {{0xD0, 0x00, 0xCB, 0x2D, 0xF9}, "6.0821091E+23"},   // prog02 Q=60821091*10**16
    {{0x2D, 0x6E, 0x19, 0x8A, 0x60}, "9.616773E-26"},    // prog02 R=96167730/10**33
    {{0x46, 0xC2, 0x02, 0x80, 0xF0}, "-2.6293228E-18"},  // prog02 S=-26293228/10**25
    {{0xE7, 0x7B, 0xA2, 0x76, 0x7C}, "9.9682743E+30"},   // prog02 T=99682744*10**23
    {{0x25, 0x74, 0x7D, 0x53, 0x4D}, "3.857365E-28"},    // prog03 A=38573650/10**35
    {{0xC2, 0x6F, 0xE8, 0xEB, 0x6E}, "6.9149304E+19"},   // prog03 B=69149304*10**12
    {{0x92, 0x75, 0xDD, 0x43, 0x31}, "251765.05"},       // prog03 C=25176505/10**2
    {{0x8A, 0x07, 0xA1, 0x8C, 0xF4}, "542.52423"},       // prog03 D=54252423/10**5
    {{0x5C, 0x00, 0x1F, 0x7A, 0x79}, "7.2829472E-12"},   // prog03 E=72829473/10**19
    {{0x30, 0x72, 0x1C, 0x92, 0x85}, "7.8230481E-25"},   // prog03 F=78230481/10**32
    {{0x3C, 0xA8, 0xF3, 0xDA, 0xFA}, "-2.2360685E-21"},  // prog03 G=-22360685/10**28
    {{0x36, 0x25, 0xDD, 0x6F, 0xAD}, "3.4300075E-23"},   // prog03 H=34300075/10**30
    {{0x8E, 0xE2, 0xC7, 0xE6, 0x82}, "-14513.975"},      // prog03 I=-40813298/2812
    {{0x3E, 0xB8, 0x6C, 0xF3, 0x5F}, "-9.7634094E-21"},  // prog03 J=-97634093/10**28
    {{0x8F, 0x2E, 0xF0, 0x3D, 0xDF}, "22392.121"},       // prog03 K=77454346/3459
    {{0x7F, 0x1C, 0xDA, 0x65, 0xB9}, "0.30635374"},      // prog03 L=30635374/10**8
    {{0xF7, 0xB2, 0x7F, 0x14, 0x8A}, "-4.6340317E+35"},  // prog03 M=-46340317*10**28
    {{0xED, 0xA2, 0x84, 0xA8, 0xC6}, "-4.1203259E+32"},  // prog03 N=-41203259*10**25
    {{0x5F, 0x3F, 0x63, 0x08, 0xA5}, "8.7032663E-11"},   // prog03 O=87032664/10**18
    {{0x89, 0x0E, 0x64, 0x7F, 0x70}, "284.78514"},       // prog03 P=28478514/10**5
    {{0x92, 0x99, 0x99, 0x19, 0xE5}, "-157284.41"},      // prog03 Q=-89022973/566
    {{0x8E, 0xC6, 0x2A, 0x85, 0x4F}, "-12682.63"},       // prog03 R=-97808444/7712
    {{0x9C, 0x07, 0x10, 0x23, 0xE1}, "141623870"},       // prog03 S=14162387*10**1
    {{0x6C, 0x9C, 0x7A, 0x9C, 0x2C}, "-5.829295E-7"},    // prog03 T=-5829295/10**13
    {{0xD9, 0x53, 0x3C, 0x9C, 0x46}, "5.1073915E+26"},   // prog04 A=51073914*10**19
    {{0x5E, 0x03, 0xFF, 0x89, 0x6D}, "3.0012914E-11"},   // prog04 B=30012914/10**18
    {{0xDE, 0x29, 0xFA, 0x87, 0xFC}, "1.315146E+28"},    // prog04 C=13151460*10**21
    {{0x8E, 0x1B, 0xD3, 0x59, 0x69}, "9972.8373"},       // prog04 D=40459801/4057
    {{0x8D, 0x96, 0xE0, 0xC5, 0xD4}, "-4828.0966"},      // prog04 E=-48280966/10**4
    {{0xB5, 0xFF, 0x40, 0xFD, 0x6F}, "-8.980947E+15"},   // prog04 F=-8980947*10**9
    {{0xE2, 0x7C, 0x59, 0x76, 0x26}, "3.123935E+29"},    // prog04 G=31239350*10**22
    {{0x8E, 0x54, 0xF6, 0x0F, 0x51}, "13629.515"},       // prog04 H=61959775/4546
    {{0x65, 0xA4, 0x5C, 0x87, 0x58}, "-4.7835475E-9"},   // prog04 I=-47835475/10**16
    {{0x8E, 0x06, 0xC9, 0xB4, 0x17}, "8626.4259"},       // prog04 J=46082367/5342
    {{0xF0, 0xCB, 0xE3, 0xAC, 0x86}, "-4.1353673E+33"},  // prog04 K=-41353673*10**26
    {{0x37, 0x26, 0x57, 0xD6, 0x8F}, "6.8797901E-23"},   // prog04 L=6879790/10**29
    {{0x9A, 0xAE, 0x88, 0x96, 0x80}, "-45752922"},       // prog04 M=-45752922*10**0
    {{0x51, 0x7B, 0x79, 0xE1, 0x78}, "6.9798638E-15"},   // prog04 N=69798638/10**22
    {{0x52, 0x6F, 0x2E, 0xC7, 0xAA}, "1.3277309E-14"},   // prog04 O=13277309/10**21
    {{0x92, 0x53, 0x76, 0xC7, 0xAD}, "216539.12"},       // prog04 P=21653912/10**2
    {{0x83, 0x5B, 0x47, 0xE5, 0x0C}, "6.8525262"},       // prog04 Q=68525262/10**7
    {{0xBE, 0x7F, 0xF5, 0x7B, 0xCF}, "4.610946E+18"},    // prog04 R=46109460*10**11
    {{0x5A, 0xEC, 0xC9, 0x71, 0x14}, "-3.364944E-12"},   // prog04 S=-3364944/10**18
    {{0x8E, 0x0E, 0x6E, 0x49, 0xA4}, "9115.5719"},       // prog04 T=71930978/7891
    {{0x8F, 0x65, 0xCC, 0x57, 0x09}, "29414.17"},        // prog05 A=2941417/10**2
    {{0x8C, 0x18, 0x0C, 0x66, 0x07}, "2432.7749"},       // prog05 B=17433265/7166
    {{0xE0, 0x2E, 0xBE, 0x3B, 0xDC}, "5.408037E+28"},    // prog05 C=54080370*10**21
    {{0x41, 0x5B, 0x6D, 0x44, 0xD5}, "9.2930878E-20"},   // prog05 D=92930878/10**27
    {{0x94, 0x8B, 0x27, 0x99, 0x99}, "-569977.6"},       // prog05 E=-56997760/10**2
    {{0x2C, 0x1D, 0x7B, 0x8E, 0xB2}, "3.1803367E-26"},   // prog05 F=31803367/10**33
    {{0x8D, 0x5B, 0x6D, 0xF7, 0x1F}, "7021.7457"},       // prog05 G=4859048/692
    {{0x4E, 0x19, 0x5E, 0x79, 0x89}, "5.3210576E-16"},   // prog05 H=53210575/10**23
    {{0x36, 0x46, 0x4D, 0x65, 0x9B}, "4.1007961E-23"},   // prog05 I=41007961/10**30
    {{0x2C, 0x90, 0xB1, 0xF9, 0xFB}, "-2.9220967E-26"},  // prog05 J=-29220967/10**33
    {{0x23, 0x17, 0x1B, 0x7F, 0x38}, "5.9601364E-29"},   // prog05 K=59601365/10**36
    {{0x90, 0x46, 0x81, 0xC6, 0xCE}, "50817.777"},       // prog05 L=99856931/1965
    {{0xD0, 0x52, 0x47, 0x27, 0x07}, "9.9300949E+23"},   // prog05 M=99300949*10**16
    {{0x52, 0x51, 0x34, 0x53, 0x61}, "1.1613177E-14"},   // prog05 N=11613177/10**21
    {{0xA4, 0x11, 0x7C, 0xEE, 0x28}, "39054140000"},     // prog05 O=39054140*10**3
    {{0x8A, 0x17, 0x5E, 0xF1, 0xA8}, "605.4835"},        // prog05 P=6054835/10**4
    {{0x27, 0x10, 0x4B, 0x66, 0x50}, "9.1062651E-28"},   // prog05 Q=91062651/10**35
    {{0x8E, 0x26, 0x0C, 0x1E, 0xC5}, "10627.03"},        // prog05 R=96195876/9052
    {{0xDD, 0xB8, 0xA0, 0xB7, 0x0C}, "-7.1424418E+27"},  // prog05 S=-71424417*10**20
    {{0x32, 0xA1, 0x98, 0xFB, 0xC2}, "-2.0885999E-24"},  // prog05 T=-20885999/10**31
    {{0xF9, 0x97, 0x1C, 0x5B, 0x95}, "-1.569224E+36"},   // prog06 A=-15692240*10**29
    {{0xB0, 0x01, 0x2D, 0x9C, 0x90}, "1.420329E+14"},    // prog06 B=1420329*10**8
    {{0x89, 0x09, 0xD3, 0x2A, 0x40}, "275.64973"},       // prog06 C=2674078/9701
    {{0x91, 0x8D, 0x78, 0xA2, 0xF1}, "-72433.273"},      // prog06 D=-26800311/370
    {{0x84, 0x0F, 0xEA, 0xD2, 0xE0}, "8.99483"},         // prog06 E=89948300/10**7
    {{0x8D, 0x6F, 0x11, 0x10, 0xFC}, "7650.1333"},       // prog06 F=76501333/10**4
    {{0xDF, 0xED, 0xFF, 0x7D, 0x92}, "-3.6828408E+28"},  // prog06 G=-36828408*10**21
    {{0x27, 0x02, 0x3C, 0x0A, 0xEE}, "8.2189551E-28"},   // prog06 H=82189551/10**35
    {{0xC8, 0x8B, 0xE0, 0x28, 0x04}, "-2.5802496E+21"},  // prog06 I=-25802496*10**14
    {{0x4C, 0x68, 0x94, 0xF5, 0xF6}, "2.0173262E-16"},   // prog06 J=20173262/10**23
    {{0x70, 0x0A, 0xE7, 0x77, 0xDB}, "8.2793339E-6"},    // prog06 K=82793339/10**13
    {{0x79, 0x6F, 0xBB, 0xDE, 0xFF}, ".0073160972"},     // prog06 L=73160972/10**10
    {{0x6F, 0xE1, 0x2F, 0x1B, 0x85}, "-6.7110066E-6"},   // prog06 M=-67110066/10**13
    {{0x94, 0x57, 0x0F, 0x4B, 0x84}, "880884.72"},       // prog06 N=88088472/10**2
    {{0x5F, 0x3E, 0xA7, 0x15, 0xA0}, "8.6698798E-11"},   // prog06 O=86698799/10**18
    {{0xA5, 0xAD, 0x43, 0xDE, 0x8C}, "-93021000000"},    // prog06 P=-9302100*10**4
    {{0x37, 0x0A, 0xE5, 0x05, 0xEB}, "5.7445469E-23"},   // prog06 Q=57445469/10**30
    {{0x8E, 0x11, 0x58, 0xBA, 0x94}, "9302.1822"},       // prog06 R=39311022/4226
    {{0xD0, 0x4B, 0xF9, 0x24, 0x52}, "9.6323625E+23"},   // prog06 S=96323625*10**16
    {{0x84, 0x01, 0x5E, 0x26, 0x5F}, "8.0854858"},       // prog06 T=80854858/10**7
    {{0x98, 0x81, 0xAE, 0xC6, 0xFF}, "-8498887"},        // prog07 A=-84988870/10**1
    {{0x8E, 0x86, 0xB0, 0xF0, 0x78}, "-8620.2348"},      // prog07 B=-53850607/6247
    {{0x22, 0x56, 0xD5, 0x0B, 0xDD}, "4.2368183E-29"},   // prog07 C=42368184/10**36
    {{0x8D, 0x20, 0xE3, 0xEA, 0x7D}, "5148.4895"},       // prog07 D=51484895/10**4
    {{0x8D, 0x71, 0x1D, 0x5E, 0x32}, "7715.671"},        // prog07 E=77156710/10**4
    {{0x29, 0x0A, 0x0A, 0xAA, 0xE9}, "3.4846617E-27"},   // prog07 F=34846617/10**34
    {{0x32, 0x1F, 0xDB, 0x9A, 0x31}, "2.0661139E-24"},   // prog07 G=20661139/10**31
    {{0x8E, 0x61, 0x41, 0x3A, 0x6B}, "14416.307"},       // prog07 H=93432086/6481
    {{0xF4, 0x34, 0x4A, 0x8D, 0xD1}, "5.8507848E+34"},   // prog07 I=58507848*10**27
    {{0x8D, 0x77, 0x9A, 0xAF, 0x65}, "7923.3357"},       // prog07 J=54908716/6930
    {{0x55, 0x19, 0x14, 0xF0, 0xB3}, "6.7981975E-14"},   // prog07 K=67981975/10**21
    {{0x37, 0x47, 0x00, 0xD3, 0x3E}, "8.2305804E-23"},   // prog07 L=82305804/10**30
    {{0xAE, 0xAF, 0x1C, 0x4A, 0xC2}, "-4.8134012E+13"},  // prog07 M=-48134012*10**6
    {{0x87, 0x03, 0x2F, 0x5F, 0xB1}, "65.592527"},       // prog07 N=65592527/10**6
    {{0x5F, 0x99, 0x06, 0x45, 0x69}, "-6.9587485E-11"},  // prog07 O=-69587485/10**18
    {{0x7C, 0x7F, 0x0C, 0xF7, 0x09}, ".062268224"},      // prog07 P=62268224/10**9
    {{0x57, 0x24, 0x1F, 0x64, 0x4E}, "2.9154035E-13"},   // prog07 Q=29154035/10**20
    {{0x73, 0x1C, 0xE3, 0xA2, 0xD4}, ".000074810602"},   // prog07 R=74810602/10**12
    {{0xB5, 0x18, 0x4E, 0x8B, 0x29}, "5.3588195E+15"},   // prog07 S=53588195*10**8
    {{0xCB, 0xFB, 0x1B, 0x14, 0x2D}, "-3.7056672E+22"},  // prog07 T=-37056672*10**15
};

std::string hex(const unsigned char five[5])
{
    char s[16];
    snprintf(s, sizeof s, "%02X %02X %02X %02X %02X",
             five[0], five[1], five[2], five[3], five[4]);
    return s;
}

// The text, checked for its length and for what lies past the buffer.
std::string text_of(const unsigned char five[5])
{
    char buf[NUMBER_TEXT_SIZE + 8];
    memset(buf, '#', sizeof buf);
    int n = number_text(five, buf);
    for (size_t i = NUMBER_TEXT_SIZE; i < sizeof buf; i++)
        EXPECT_EQ('#', buf[i]) << hex(five) << ": written past the buffer";
    EXPECT_EQ(strlen(buf), (size_t)n) << hex(five);
    return buf;
}

} // namespace

TEST(ZxFloat, AsTheRomPrintedThem)
{
    for (const Printed &c : kSaved)
        EXPECT_EQ(c.text, text_of(c.five)) << hex(c.five);
}

// The reader: the five bytes' value exactly, sign applied, at both ends of
// the range and for an exponent byte of 0.
TEST(ZxFloat, Values)
{
    struct { unsigned char five[5]; double value; } cases[] = {
        {{0x81, 0x00, 0x00, 0x00, 0x00}, 1.0},
        {{0x84, 0x20, 0x00, 0x00, 0x00}, 10.0},
        {{0x84, 0xA0, 0x00, 0x00, 0x00}, -10.0},
        {{0x80, 0x00, 0x00, 0x00, 0x00}, 0.5},
        {{0x7F, 0x00, 0x00, 0x00, 0x00}, 0.25},
        {{0x7F, 0x2A, 0xAA, 0xAA, 0xAA}, 1431655765.0 / 4294967296.0},  // 1/3
        {{0x98, 0x3C, 0x61, 0x4E, 0x00}, 12345678.0},
        {{0x9B, 0x3E, 0xBC, 0x1F, 0xF0}, 99999999.5},
        {{0x82, 0x49, 0x0F, 0xDA, 0x9E}, 3373259422.0 / 1073741824.0},  // PI
        {{0x81, 0x7F, 0xFF, 0xFF, 0xFF}, 2.0 - 1.0 / 2147483648.0},  // all 32 bits
        {{0x01, 0x00, 0x00, 0x00, 0x00}, std::ldexp(1.0, -128)},      // smallest
        {{0x01, 0x80, 0x00, 0x00, 0x01}, -std::ldexp(2147483649.0, -159)},
        {{0xFF, 0x00, 0x00, 0x00, 0x00}, std::ldexp(1.0, 126)},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -std::ldexp(4294967295.0, 95)},  // largest
        {{0x00, 0x00, 0x00, 0x00, 0x00}, 0.0},
        {{0x00, 0x80, 0x00, 0x00, 0x00}, 0.0},   // -0: the sign bit alone
        {{0x00, 0x12, 0x34, 0x56, 0x78}, 0.0},   // exponent 0: zero, as in the ROM
        {{0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0},
    };
    for (const auto &c : cases) {
        double v = number_value(c.five);
        EXPECT_EQ(c.value, v) << hex(c.five);
        EXPECT_FALSE(std::signbit(v) && v == 0.0) << hex(c.five) << ": -0.0";
    }
}

// What PRINT wrote is the value to eight digits: the reader and the ROM
// agree on all 160 numbers.
TEST(ZxFloat, ValuesMatchWhatWasPrinted)
{
    for (const Printed &c : kSaved) {
        double v = number_value(c.five);
        double printed = strtod(c.text, nullptr);
        EXPECT_NEAR(printed, v, std::fabs(v) * 1e-7) << hex(c.five) << " " << c.text;
    }
}

// Numbers the 160 lack, where the text changes, with what the ROM's PRINT
// writes for them by its own arithmetic.
TEST(ZxFloat, EdgesOfTheLayout)
{
    const Printed cases[] = {
        // E notation from a first digit at 10^13 up.
        // 1234567889920: 13 digits are written out, 0s past the eighth.
        {{0xA9, 0x0F, 0xB8, 0xFD, 0x82}, "1234567900000"},
        // 9999999000576: the trailing 0s of the eight digits too.
        {{0xAC, 0x11, 0x84, 0xE6, 0x36}, "9999999000000"},
        // 9999999918080: the largest text without E notation.
        {{0xAC, 0x11, 0x84, 0xE7, 0x16}, "9999999900000"},
        // 10^13: E notation; one digit, so no point.
        {{0xAC, 0x11, 0x84, 0xE7, 0x2A}, "1E+13"},
        {{0xAC, 0x91, 0x84, 0xE7, 0x2A}, "-1E+13"},   // the sign before it
        // 9999999995904: rounds up into 10^13, and so to E notation.
        {{0xAC, 0x11, 0x84, 0xE7, 0x29}, "1E+13"},
        // 12345678901248: the smallest power of ten in E notation.
        {{0xAC, 0x33, 0xA7, 0x3C, 0xE3}, "1.2345679E+13"},
        // 999999999744: rounds up into 10^12, still written out.
        {{0xA8, 0x68, 0xD4, 0xA5, 0x0F}, "1000000000000"},

        // Written out down to a first digit at 10^-5.
        // 9.999999996E-6: rounds up into 10^-5, out of E notation.
        {{0x70, 0x27, 0xC5, 0xAC, 0x46}, ".00001"},
        // 1.00000000014E-6: 10^-6 is in E notation.
        {{0x6D, 0x06, 0x37, 0xBD, 0x06}, "1E-6"},
        // -9.9999999E-5: four 0s, then all eight digits.
        {{0x73, 0xD1, 0xB7, 0x17, 0x36}, "-.000099999999"},
        // 9.9999999946E-5: rounds up into 10^-4, one 0 fewer.
        {{0x73, 0x51, 0xB7, 0x17, 0x57}, ".0001"},
        // 0.0999999999: rounds up into the tenths, which get "0.".
        {{0x7D, 0x4C, 0xCC, 0xCC, 0xC9}, "0.1"},
        {{0x7F, 0x00, 0x00, 0x00, 0x00}, "0.25"},   // in the tenths

        // Rounding on the ninth digit, half up, carried through 9s.
        {{0x84, 0x1F, 0xFF, 0xFF, 0xFD}, "10"},         // 9.99999999: new digit
        {{0x81, 0x7F, 0xFF, 0xFF, 0xEB}, "2"},          // 1.99999999
        {{0x98, 0x18, 0x96, 0x80, 0x80}, "10000001"},   // 10000000.5
        {{0x9B, 0x6B, 0x79, 0xA2, 0x20}, "123456790"},  // 123456785
        {{0x87, 0x49, 0x00, 0x00, 0x00}, "100.5"},      // inner 0s stay

        // The ROM's own arithmetic, where exact rounding would differ.
        // 119163.61496 makes 1191636150 after + 0.5: its ninth digit rounds
        // up; the tenth is not looked at.
        {{0x91, 0x68, 0xBD, 0xCE, 0xB7}, "119163.62"},
        // 80937497460736: the ROM's estimate 10^13 leaves nine digits,
        // 809374975, and the ninth rounds up.
        {{0xAF, 0x13, 0x39, 0x75, 0x92}, "8.0937498E+13"},
        // 9999999950848: five divisions by 10, not rounded, make
        // 99999999.47, not .51, so it is not 1E+13.
        {{0xAC, 0x11, 0x84, 0xE7, 0x1E}, "9999999900000"},
        // 6987114344448: four divisions by 10 make 698711434.5, not .44.
        {{0xAB, 0x4B, 0x5A, 0x0E, 0xFE}, "6987114400000"},
        // 2.674215645E26: scaled to 267421564.5 with the last quotient bit.
        {{0xD8, 0x5D, 0x34, 0xB8, 0x10}, "2.6742157E+26"},
        // 7.642215052E19: divisions by 10^7, not rounded, make 76422150.47.
        {{0xC3, 0x04, 0x92, 0x40, 0xA0}, "7.642215E+19"},
        // 1073741823744: scaled to 1073741823.5; + 0.5 carries into 2^30.
        {{0xA8, 0x79, 0xFF, 0xFF, 0xFF}, "1073741800000"},

        // The ends of the range.
        {{0x01, 0x00, 0x00, 0x00, 0x00}, "2.9387359E-39"},    // 2^-128
        {{0x01, 0x80, 0x00, 0x00, 0x00}, "-2.9387359E-39"},
        {{0x01, 0x7F, 0xFF, 0xFF, 0xFF}, "5.8774718E-39"},    // below 2^-127
        {{0xFF, 0x7F, 0xFF, 0xFF, 0xFF}, "1.7014118E+38"},    // below 2^127
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-1.7014118E+38"},

        // The longest texts, NUMBER_TEXT_SIZE - 1 characters.
        {{0x70, 0xCF, 0x20, 0x48, 0x84}, "-.000012345678"},
        {{0xA9, 0x8F, 0xB8, 0xFD, 0x82}, "-1234567900000"},
        {{0x1D, 0xC8, 0x51, 0xF0, 0xA9}, "-1.2345678E-30"},

        // An exponent byte of 0 is zero.  The ROM's PRINT tests the sign
        // bit alone for "-", and would follow a set one with digits from
        // its workspace; we write "0" for every such number.
        {{0x00, 0x12, 0x34, 0x56, 0x78}, "0"},
        {{0x00, 0x80, 0x00, 0x00, 0x00}, "0"},   // -0
        {{0x00, 0x92, 0x34, 0x56, 0x78}, "0"},
    };
    for (const Printed &c : cases)
        EXPECT_EQ(c.text, text_of(c.five)) << hex(c.five);
}

// Every exponent byte, with mantissas from a fixed sequence and at both
// ends, either sign: the text fits its buffer, reads back as a number, and
// is the value to eight digits.  The ROM's two roundings and its
// arithmetic stay within 0.7 of a unit in the eighth digit; a wrong power
// of ten, or digits lost, go far past it.
TEST(ZxFloat, EveryExponentReadsBackToEightDigits)
{
    uint32_t seed = 12345;
    for (int e = 1; e <= 255; e++) {
        for (int k = 0; k < 20; k++) {
            seed = seed * 1103515245u + 12345u;
            uint32_t m = k < 2 ? 0 : k < 4 ? 0x7FFFFFFF : seed >> 1;
            uint32_t sign = k & 1 ? 0x80 : 0;
            unsigned char five[5] = {(unsigned char)e, (unsigned char)(sign | m >> 24),
                                     (unsigned char)(m >> 16), (unsigned char)(m >> 8),
                                     (unsigned char)m};
            std::string text = text_of(five);
            char *end;
            double printed = strtod(text.c_str(), &end);
            double v = number_value(five);
            double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 7);
            EXPECT_EQ('\0', *end) << hex(five) << " " << text;
            EXPECT_NEAR(v, printed, 0.7 * unit) << hex(five) << " " << text;
        }
    }
}
