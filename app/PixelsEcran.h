// Where the chart's pixels meet the screen's device pixels on a scaled screen
// (1.25, 1.5, 2 device pixels a point...). One rule serves both ways: a device
// pixel shows the chart pixel under its centre, and the pointer picks the
// chart pixel that the device pixel under it shows.
//
// Qt's backing store paints and flushes every region of the window on one grid:
// point p of the window owns the device pixels from p × scale, rounded half up,
// to the next point's. A device pixel whose centre falls exactly on the edge
// between two points (at 1.5, every other edge) thus belongs to the left one.
// The rule follows that grid, so that a partial update of a chart column
// repaints every device pixel that the column shows, and nothing else of it.
#pragma once

#include <cmath>

namespace solmarin {

// First device pixel of point Point of the window, for a screen of Echelle
// device pixels a point: the edge rounded half up, as Qt rounds regions.
inline int PremierPixelDuPoint(int Point, double Echelle) {
    return static_cast<int>(std::floor(Point * Echelle + 0.5));
}

// Chart pixel (column or row) shown at device pixel Pixel of the window, for a
// chart whose first pixel is point Origine of the window. Each chart pixel
// covers the whole device pixels that the window's grid gives its point.
inline int PixelDuGraphe(int Pixel, int Origine, double Echelle) {
    int point = static_cast<int>(std::floor((Pixel + 0.5) / Echelle));
    // The division finds the point; the grid's rounding settles the edges.
    while (PremierPixelDuPoint(point, Echelle) > Pixel)
        --point;
    while (PremierPixelDuPoint(point + 1, Echelle) <= Pixel)
        ++point;
    return point - Origine;
}

// Device pixel that holds a position given in device units. Positions of
// whole device pixels come back through a division by the scale, so a hair
// below a whole number counts as that number.
inline int PixelDePosition(double Position) {
    return static_cast<int>(std::floor(Position + 1e-6));
}

}  // namespace solmarin
