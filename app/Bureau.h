// The window on the desktop it really runs on: a screen of any size, the
// fonts that are installed, a light or a dark palette. On the usual desktop
// (light palette, the window's own font installed, a large enough screen)
// none of these changes anything.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <vector>

class QWidget;

namespace solmarin {

class TForm1;

// Contrast ratio of two colours as WCAG defines it, from 1 (same luminance)
// to 21 (black on white). Text is readable from 4.5.
double RapportContraste(QColor Premiere, QColor Seconde);
inline constexpr double ContrasteLisible = 4.5;
// Small antialiased glyphs seldom reach their full colour, so their thin
// stems show a little less contrast than the colour has: a colour chosen for
// text aims higher.
inline constexpr double ContrasteVise = 6.0;

// Voulue itself when it reaches ContrasteVise on Fond; otherwise the colour
// nearest to it, mixed towards white or towards black, that does: a light
// blue for a blue on a dark face.
QColor CouleurLisible(QColor Voulue, QColor Fond);

// Moves Fenetre to Position, or just enough to lie wholly on the available
// area of its screen; a window larger than the area keeps its top left on it.
void PlaceSurEcran(QWidget& Fenetre, QPoint Position);

// A text and the width of its fixed place, in pixels.
struct TexteEtPlace {
    QString Texte;
    int Largeur;
    int Hauteur;
};

// Every text of the window that must fit a fixed place: the labels, the
// hints, the button's caption, and the results at their widest, the polar
// words in the widened day-length field.
std::vector<TexteEtPlace> TextesAPlacer(const TForm1& Fenetre);

// Texts that do not fit their places when drawn with Police.
std::vector<TexteEtPlace> TextesTropLarges(const TForm1& Fenetre, const QFont& Police);

// Keeps the window's font when every text fits with the face really found;
// otherwise takes the largest pixel size of that face, 12 at most, at which
// they all fit.
void AjustePolice(TForm1& Fenetre);

// Colours that stay readable under a dark palette: the hints in a blue that
// contrasts with the window's face, the arrow in the palette's text colour.
void AdapteCouleurs(TForm1& Fenetre);

}  // namespace solmarin
