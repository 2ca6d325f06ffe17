// The desktop the window runs on, followed while it runs.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <utility>
#include <vector>

#include "app/AjustePolice.h"

class QScreen;

namespace solmarin {

// Fits the window to the desktop it runs on, now and again each time the
// desktop changes while it runs: a new palette or colour scheme, a new
// application font, a new scale (the window moved to a screen of another
// scale). Each time it starts from what the window asked for, recorded
// here: its font, the hints' colour. It adapts the font (AjustePolice), the
// hints (CouleurLisible against the window's face) and the arrow
// (FlecheLisible at the window's scale), and tells the window when the colour
// of the chart's bottom strip changes with the face; on a new scale it gives
// the window back its fixed size in points and repaints the whole chart. On
// the usual desktop nothing changes. A child of the window, which owns it,
// created once the controls exist and before the chart is first drawn.
class SuiviBureau : public QObject {
    Q_OBJECT
  public:
    explicit SuiviBureau(ControlesAAdapter Controles);

    // Adapts the window to the desktop as it is now.
    void Adapte();

  signals:
    // The window's face has a new colour, which the chart's bottom strip takes.
    void FaceChangee(QRgb Couleur);
    // The window has been fitted to the desktop as it is now.
    void Adaptee();

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void AdapteCouleurs();
    void AdapteFleche();
    void AdapteEchelle();
    bool TailleFixePerdue() const;
    void SuitEcran(QScreen* Ecran);

  private slots:
    void Planifie();  // adapts once the window has handled what is being delivered

  private:
    ControlesAAdapter controles_;
    QWidget& fenetre_;
    QFont policeVoulue_;
    std::vector<std::pair<QLabel*, QColor>> indications_;  // each hint and its own colour
    QRgb faceGraph_;                                       // the strip's colour last told
    qreal echelleGraph_;                                   // the scale last adapted to, the chart's
    QMetaObject::Connection dpiLogique_, dpiPhysique_;
    bool suitFenetre_ = false;  // its screen changes are followed
    bool enCours_ = false;      // adapting: the changes it makes itself are not followed
    bool planifie_ = false;
};

}  // namespace solmarin
