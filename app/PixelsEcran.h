// Where the chart's pixels meet the screen's device pixels on a scaled screen
// (1.25, 1.5, 2 device pixels a point...). One rule serves both ways: a device
// pixel shows the chart pixel under its centre, and the pointer picks the
// chart pixel that the device pixel under it shows.
#pragma once

#include <cmath>

namespace solmarin {

// Chart pixel (column or row) shown at device pixel Pixel, for a chart whose
// first pixel starts at device coordinate Bord and whose pixels are Echelle
// device pixels wide. Each chart pixel thus covers whole device pixels.
inline int PixelDuGraphe(int Pixel, double Bord, double Echelle) {
    return static_cast<int>(std::floor((Pixel + 0.5 - Bord) / Echelle));
}

// Device pixel that holds a position given in device units. Positions of
// whole device pixels come back through a division by the scale, so a hair
// below a whole number counts as that number.
inline int PixelDePosition(double Position) {
    return static_cast<int>(std::floor(Position + 1e-6));
}

}  // namespace solmarin
