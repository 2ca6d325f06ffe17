// grille: prints the window's grid of points over device pixels
// (app/PixelsEcran.h) at each scale given, so that the system tests' own
// reading of it (tests/system, through scripts/system/ecran.py) is checked
// against the program's:
//
//   grille SCALE... POINTS    for each SCALE, lines "p SCALE POINT FIRST_PIXEL"
//                             for points 0 to POINTS, then "g SCALE PIXEL
//                             CHART_PIXEL" for each device pixel they cover
//                             (a chart whose first pixel is point 0).
#include <cstdio>
#include <cstdlib>

#include "app/PixelsEcran.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: grille SCALE... POINTS\n", stderr);
        return 2;
    }
    const int points = std::atoi(argv[argc - 1]);
    for (int i = 1; i < argc - 1; ++i) {
        const double echelle = std::strtod(argv[i], nullptr);
        for (int p = 0; p <= points; ++p)
            std::printf("p %s %d %d\n", argv[i], p, solmarin::PremierPixelDuPoint(p, echelle));
        const int fin = solmarin::PremierPixelDuPoint(points, echelle);
        for (int x = 0; x < fin; ++x)
            std::printf("g %s %d %d\n", argv[i], x, solmarin::PixelDuGraph(x, 0, echelle));
    }
    return 0;
}
