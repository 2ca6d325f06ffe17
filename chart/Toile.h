// The chart's bitmap and the few drawing operations the chart needs, each
// with exact pixel rules: no antialiasing, no pen width, no blending.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

namespace solmarin {

// Colours are written $BBGGRR: blue in the high byte, red in the low byte.
constexpr QRgb CouleurBGR(uint32_t bgr) {
    return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

inline constexpr QRgb Jaune = CouleurBGR(0x00FFFF);
inline constexpr QRgb Marine = CouleurBGR(0x800000);
inline constexpr QRgb Rouge = CouleurBGR(0x0000FF);

// Geometry of the chart: a 385 x 264 picture whose plot area is x 20..384,
// y 16..255. Day index i is column 20 + i, a fraction of a day f is row
// 16 + 240 f: midnight at the top, noon in the middle, ten rows an hour.
namespace Geometrie {
inline constexpr int Largeur = 385;
inline constexpr int Hauteur = 264;
inline constexpr int GaucheTrace = 20;
inline constexpr int HautTrace = 16;
inline constexpr int BasTrace = 256;  // first row below the plot area
}  // namespace Geometrie

// A text to draw, the top-left corner of its text cell at (X, Y).
struct TextePlace {
    int X, Y;
    QString Texte;
    QRgb Couleur;
};

class Toile {
  public:
    Toile();

    const QImage& Image() const { return image_; }
    // The bitmap to write on directly: the whole picture counts as changed.
    QImage& Image();

    // Called with the pixels each drawing call touched, clipped to the
    // picture (nothing for a call that touched none), once the call has
    // drawn them. One observer at a time; an empty one stops the calls.
    void SuitChangements(std::function<void(const QRect&)> Observateur) {
        observateur_ = std::move(Observateur);
    }

    // Fills the half-open rectangle x1 <= x < x2, y1 <= y < y2 (clipped to the picture).
    void RempliRectangle(int x1, int y1, int x2, int y2, QRgb Couleur);

    // Vertical line from (x, y1) to (x, y2): the start pixel is painted, the end
    // pixel is not, and nothing when y1 == y2. Only rows Haut <= y < Bas are
    // painted, and nothing outside the picture.
    void TraceVerticale(int x, int y1, int y2, QRgb Couleur, int Haut = 0,
                        int Bas = Geometrie::Hauteur);

    // Draws the glyphs of Texte with the top-left corner of its text cell at
    // (x, y); the pixels between the glyphs are left as they were. The glyphs
    // are the font's own for each character, spaced by their advances and the
    // font's kerning pairs, as Qt lays out text that needs no other shaping:
    // the chart's Latin letters and digits.
    void DessineTexte(int x, int y, const QString& Texte, const QFont& Police, QRgb Couleur);
    // Draws each text as DessineTexte does, in their order, with one painter.
    void DessineTextes(std::span<const TextePlace> Textes, const QFont& Police);

  private:
    void Change(const QRect& Pixels) const;

    QImage image_;
    std::function<void(const QRect&)> observateur_;
};

}  // namespace solmarin
