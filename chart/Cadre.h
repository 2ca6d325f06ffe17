// The chart's fixed frame: month bands along the top, the hour column on the
// left and a strip in the window's face colour along the bottom.
#pragma once

#include <QFont>
#include <QPalette>
#include <QStringList>

#include "chart/Toile.h"

namespace solmarin {

// The faces the program's texts ask for, the window's and the frame's alike:
// Liberation Sans, then Arial, whose metrics it shares, so that the labels fit
// the narrow places of the layout. A face left to the desktop is whatever
// fontconfig finds for "sans-serif": a monospaced one where the Liberation
// fonts are the only ones installed.
QStringList FamillesVoulues();

// The font of the frame's letters and numbers: 9 points bold at 96 dpi, in
// the window's faces.
QFont PoliceCadre();

// The colour of the bottom strip: the face of the window whose palette is
// Palette, as the window itself is painted.
inline QRgb CouleurFace(const QPalette& Palette) {
    return Palette.color(QPalette::Window).rgb();
}

// Paints the background: the plot area and the band row yellow, the bottom
// strip in CouleurFace (the window's face colour).
void DessineFond(Toile& Canevas, QRgb Face);

// The bottom strip alone, in CouleurFace, right of the hour column: what
// changes when the window's face does.
void DessineBandeFace(Toile& Canevas, QRgb Face);

// Month bands with their letters, the magenta hour column and its numbers.
void DessineCadre(Toile& Canevas);

}  // namespace solmarin
