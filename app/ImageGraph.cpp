#include "app/ImageGraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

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
    // On a high-resolution screen the bitmap is scaled up: nearest neighbour
    // keeps every chart pixel a sharp block instead of a blur.
    peintre.setRenderHint(QPainter::SmoothPixmapTransform, false);
    peintre.drawImage(Evenement->rect(), toile_->Image(), Evenement->rect());
}

void ImageGraph::mouseMoveEvent(QMouseEvent* Evenement) {
    if (!SourisBouge) return;
    const QPointF p = Evenement->position();
    SourisBouge(Evenement->buttons(), Evenement->modifiers(), static_cast<int>(std::floor(p.x())),
                static_cast<int>(std::floor(p.y())));
}

}  // namespace solmarin
