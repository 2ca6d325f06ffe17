#include "chart/Toile.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace solmarin {

Toile::Toile() : image_(Geometrie::Largeur, Geometrie::Hauteur, QImage::Format_RGB32) {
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
    const QFontMetrics mesures(Police, &image_);
    const QPoint ligne(x, y + mesures.ascent());
    {
        QPainter peintre(&image_);
        peintre.setFont(Police);
        peintre.setPen(QColor::fromRgb(Couleur));
        peintre.drawText(ligne, Texte);
    }
    // The glyphs may reach past their cell (italics, accents): the ink's own
    // box, a pixel wider on each side for the rasteriser's rounding.
    Change((mesures.boundingRect(Texte).translated(ligne) |
            QRect(ligne.x(), y, mesures.horizontalAdvance(Texte), mesures.height()))
               .adjusted(-1, -1, 1, 1));
}

}  // namespace solmarin
