#include "app/ImageGraph.h"

#include <QFocusEvent>
#include <QKeyEvent>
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
