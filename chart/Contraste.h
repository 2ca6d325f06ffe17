// Colour contrast as WCAG 2 defines it, and the readable colour nearest to a
// wanted one: what keeps the window's hints and arrow legible on any palette.
#pragma once

#include <QColor>

namespace solmarin {

// Contrast ratio of two colours as WCAG defines it, from 1 (same luminance)
// to 21 (black on white). Text is readable from 4.5.
double RapportContraste(QColor Premiere, QColor Seconde);
inline constexpr double ContrasteLisible = 4.5;
// Small antialiased glyphs seldom reach their full colour, so their thin
// stems show a little less contrast than the colour has: a colour chosen for
// text aims higher.
inline constexpr double ContrasteVise = 6.0;

// Voulue itself when it reaches ContrasteVise on Support; otherwise the colour
// nearest to it, mixed towards white or towards black, that does: a light
// blue for a blue on a dark face.
QColor CouleurLisible(QColor Voulue, QColor Support);

}  // namespace solmarin
