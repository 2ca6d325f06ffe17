#include "chart/Toile.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>

namespace solmarin {

Toile::Toile() : image_(Geometrie::Largeur, Geometrie::Hauteur, QImage::Format_RGB32) {
    // A QImage built from a size starts with uninitialised pixels.
    image_.fill(Qt::white);
}

QImage& Toile::Image() {
    Change(image_.rect());
    return image_;
}

void Toile::Change(const QRect& Pixels) const {
    // QRect's intersection turns a reversed rectangle round: an empty one
    // touched nothing.
    if (!observateur_ || Pixels.isEmpty()) return;
    const QRect touches = Pixels & image_.rect();
    if (!touches.isEmpty()) observateur_(touches);
}

void Toile::RempliRectangle(int x1, int y1, int x2, int y2, QRgb Couleur) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image_.width());
    y2 = std::min(y2, image_.height());
    for (int y = y1; y < y2; ++y) {
        QRgb* ligne = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(ligne + x1, ligne + std::max(x1, x2), Couleur);
    }
    Change(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void Toile::TraceVerticale(int x, int y1, int y2, QRgb Couleur, int Haut, int Bas) {
    if (x < 0 || x >= image_.width() || y1 == y2) return;
    // Rows covered: y1 .. y2 - 1 going down, y2 + 1 .. y1 going up.
    int debut = y1 < y2 ? y1 : y2 + 1;
    int fin = y1 < y2 ? y2 : y1 + 1;  // exclusive
    debut = std::max({debut, Haut, 0});
    fin = std::min({fin, Bas, image_.height()});
    const qsizetype pas = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    QRgb* p = reinterpret_cast<QRgb*>(image_.bits()) + x;
    for (int y = debut; y < fin; ++y)
        p[y * pas] = Couleur;
    Change(QRect(x, debut, 1, fin - debut));
}

void Toile::DessineTexte(int x, int y, const QString& Texte, const QFont& Police, QRgb Couleur) {
    const TextePlace texte{x, y, Texte, Couleur};
    DessineTextes({&texte, 1}, Police);
}

void Toile::DessineTextes(std::span<const TextePlace> Textes, const QFont& Police) {
    // The glyphs straight from the font's character map, kerned from its
    // kerning table: a shaper would give these texts the same glyphs at the
    // same places, at the cost of loading the face's layout tables.
    const QRawFont fonte = QRawFont::fromFont(Police);
    const QFontMetrics mesures(Police, &image_);
    const int ascendante = mesures.ascent();
    {
        QPainter peintre(&image_);
        for (const TextePlace& t : Textes) {
            const QList<quint32> glyphes = fonte.glyphIndexesForString(t.Texte);
            const QList<QPointF> avances =
                fonte.advancesForGlyphIndexes(glyphes, QRawFont::KernedAdvances);
            QList<QPointF> positions;
            positions.reserve(avances.size());
            QPointF position;
            for (const QPointF& avance : avances) {
                positions.append(position);
                position += avance;
            }
            QGlyphRun ligne;
            ligne.setRawFont(fonte);
            ligne.setGlyphIndexes(glyphes);
            ligne.setPositions(positions);
            peintre.setPen(QColor::fromRgb(t.Couleur));
            const QPointF base(t.X, t.Y + ascendante);
            peintre.drawGlyphRun(base, ligne);
            // The glyphs may reach past their cell (italics, accents): the
            // ink's own box and the cell, a pixel wider on each side for the
            // rasteriser's rounding.
            const QRect cellule(t.X, t.Y, static_cast<int>(std::ceil(position.x())),
                                mesures.height());
            Change((ligne.boundingRect().translated(base).toAlignedRect() | cellule)
                       .adjusted(-1, -1, 1, 1));
        }
    }
}

}  // namespace solmarin
