// The chart control: shows its own 385 x 264 bitmap at 1:1 and reports mouse
// moves made while a button is held, also outside the control (Qt's implicit
// grab keeps sending them to the widget that got the press).
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "chart/Toile.h"

namespace solmarin {

class ImageGraph : public QWidget {
    Q_OBJECT
  public:
    explicit ImageGraph(QWidget* Parent = nullptr);

    // The drawing surface; the first request creates the bitmap, later ones
    // return the same one.
    Toile& Canevas();
    bool ACanevas() const { return toile_.has_value(); }

    // Called for every move with a button held: buttons and modifiers held,
    // pointer position in chart pixels.
    std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, int, int)> SourisBouge;

    // Called for every key pressed while the chart has the focus, with the
    // key and the modifiers; returns whether the key was used.
    std::function<bool(int, Qt::KeyboardModifiers)> ToucheAppuyee;

    // Called when the chart gains (true) or loses (false) the focus.
    std::function<void(bool, Qt::FocusReason)> FocusChange;

    QSize sizeHint() const override { return {Geometrie::Largeur, Geometrie::Hauteur}; }

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void mouseMoveEvent(QMouseEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void focusInEvent(QFocusEvent* Evenement) override;
    void focusOutEvent(QFocusEvent* Evenement) override;

  private:
    std::optional<Toile> toile_;
};

}  // namespace solmarin
