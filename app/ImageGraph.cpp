#include "app/ImageGraph.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/PixelsEcran.h"

namespace solmarin {

ImageGraph::ImageGraph(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);  // moves arrive only while a button is held
}

Toile& ImageGraph::Canevas() {
    if (!toile_) toile_.emplace();
    return *toile_;
}

void ImageGraph::paintEvent(QPaintEvent* Evenement) {
    if (!toile_) return;
    QPainter peintre(this);
    // Painted device pixel by device pixel: on a scaled screen every device
    // pixel shows the chart pixel under its centre on the window's grid
    // (PixelDuGraphe), the rule by which the pointer picks a column too. Each
    // chart pixel stays a sharp block of whole device pixels, with no blending.
    const QTransform versEcran = peintre.deviceTransform();
    // One device pixel a chart pixel, on whole device pixels: the rule maps
    // each pixel to itself, and the bitmap is copied as it is.
    if (versEcran.type() <= QTransform::TxTranslate &&
        versEcran.dx() == std::floor(versEcran.dx()) &&
        versEcran.dy() == std::floor(versEcran.dy())) {
        peintre.drawImage(Evenement->rect(), toile_->Image(), Evenement->rect());
        return;
    }
    const double echelleX = versEcran.m11();
    const double echelleY = versEcran.m22();
    // The chart's place on the painted surface, in points: a widget lies on
    // whole points of its window.
    const int origineX = static_cast<int>(std::lround(versEcran.dx() / echelleX));
    const int origineY = static_cast<int>(std::lround(versEcran.dy() / echelleY));
    const QRectF zone = versEcran.mapRect(QRectF(Evenement->rect()));
    const int x0 = static_cast<int>(std::floor(zone.left()));
    const int y0 = static_cast<int>(std::floor(zone.top()));
    const int x1 = static_cast<int>(std::ceil(zone.right()));
    const int y1 = static_cast<int>(std::ceil(zone.bottom()));
    if (x1 <= x0 || y1 <= y0) return;

    const QImage& source = toile_->Image();
    const auto pixelSource = [](int Pixel, int Origine, double Echelle, int Taille) {
        return std::clamp(PixelDuGraphe(Pixel, Origine, Echelle), 0, Taille - 1);
    };
    std::vector<int> colonnes(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        colonnes[static_cast<size_t>(x - x0)] = pixelSource(x, origineX, echelleX, source.width());
    QImage ecran(x1 - x0, y1 - y0, QImage::Format_RGB32);
    for (int y = y0; y < y1; ++y) {
        const auto* ligneSource = reinterpret_cast<const QRgb*>(
            source.constScanLine(pixelSource(y, origineY, echelleY, source.height())));
        auto* ligne = reinterpret_cast<QRgb*>(ecran.scanLine(y - y0));
        for (size_t i = 0; i < colonnes.size(); ++i)
            ligne[i] = ligneSource[colonnes[i]];
    }
    // Drawn in device coordinates, one image pixel to one device pixel.
    peintre.setWorldTransform(versEcran.inverted());
    peintre.drawImage(QPoint(x0, y0), ecran);
}

void ImageGraph::mouseMoveEvent(QMouseEvent* Evenement) {
    if (!SourisBouge) return;
    // position() may come rounded to a whole point; events from the windowing
    // system keep the fraction in scenePosition(), relative to the window.
    // Events made by hand carry the widget position in both.
    const QPoint origine = mapTo(window(), QPoint(0, 0));
    const QPointF decalage(origine);
    QPointF position = Evenement->scenePosition() - decalage;
    const QPointF ecart = position - Evenement->position();
    if (std::abs(ecart.x()) > 0.5 || std::abs(ecart.y()) > 0.5) position = Evenement->position();
    // The device pixel under the pointer picks the chart pixel it shows.
    const qreal echelle = devicePixelRatioF();
    const QPointF pointeur = (position + decalage) * echelle;
    SourisBouge(Evenement->buttons(), Evenement->modifiers(),
                PixelDuGraphe(PixelDePosition(pointeur.x()), origine.x(), echelle),
                PixelDuGraphe(PixelDePosition(pointeur.y()), origine.y(), echelle));
}

void ImageGraph::keyPressEvent(QKeyEvent* Evenement) {
    if (ToucheAppuyee && ToucheAppuyee(Evenement->key(), Evenement->modifiers())) {
        Evenement->accept();
        return;
    }
    QWidget::keyPressEvent(Evenement);
}

// The picture does not depend on the focus, so unlike QWidget's own handlers
// these repaint nothing of the chart; the focus mark lies on the window.
void ImageGraph::focusInEvent(QFocusEvent* Evenement) {
    if (FocusChange) FocusChange(true, Evenement->reason());
}

void ImageGraph::focusOutEvent(QFocusEvent* Evenement) {
    if (FocusChange) FocusChange(false, Evenement->reason());
}

}  // namespace solmarin
