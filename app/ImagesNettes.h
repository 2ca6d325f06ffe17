// The pictures compiled into the program, chosen for the screen's pixel
// density so that they stay sharp on a high-resolution screen.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "app/images/PixelsImages.h"

namespace solmarin {

// The picture made of Pixels, over the program's own copy of them.
QImage ImageDePixels(const PixelsImage& Pixels);

// The picture Simple, or its double-size rendering Double when the screen has
// more than one device pixel a point. Both cover the same logical size, so a
// label shows either without scaling it.
QPixmap ImageNette(const PixelsImage& Simple, const PixelsImage& Double, qreal Echelle);

// The program's icon: the 32 x 32 picture and its 64 x 64 rendering, from
// which Qt takes the one that fits the screen.
QIcon IconeSolmarin();

// The arrow's picture for a screen of Echelle device pixels a point:
// its own black ink on a transparent ground when black is readable on Face,
// otherwise the same shape and edges in Encre (the palette's text colour).
QPixmap FlecheLisible(qreal Echelle, QColor Face, QColor Encre);

}  // namespace solmarin
