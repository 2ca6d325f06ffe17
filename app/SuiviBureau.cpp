#include "app/SuiviBureau.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include "app/ImageGraph.h"
#include "app/ImagesNettes.h"
#include "app/VersionsQt.h"
#include "chart/Cadre.h"
#include "chart/Contraste.h"

namespace solmarin {

SuiviBureau::SuiviBureau(ControlesAAdapter Controles)
    : QObject(Controles.Fenetre),
      controles_(std::move(Controles)),
      fenetre_(*controles_.Fenetre),
      policeVoulue_(fenetre_.font()),
      faceGraph_(CouleurFace(fenetre_.palette())),
      echelleGraph_(fenetre_.devicePixelRatioF()) {
    for (QLabel* indication : controles_.Indications)
        indications_.emplace_back(indication, indication->palette().color(QPalette::WindowText));
    Adapte();
    fenetre_.installEventFilter(this);
    // The palette follows the desktop's colour scheme, from Qt 6.5 on; it
    // may come after the scheme's signal (app/VersionsQt.h).
    SuitSchemeDeCouleurs(this, "Planifie()");
}

void SuiviBureau::Adapte() {
    if (enCours_) return;
    enCours_ = true;
    AjustePolice(controles_, policeVoulue_);
    AdapteCouleurs();
    AdapteFleche();
    AdapteEchelle();
    enCours_ = false;
    emit Adaptee();
}

void SuiviBureau::AdapteCouleurs() {
    const QColor face = fenetre_.palette().color(QPalette::Window);
    for (const auto& [indication, voulue] : indications_) {
        const QColor lisible = CouleurLisible(voulue, face);
        QPalette palette = indication->palette();
        if (palette.color(QPalette::WindowText) == lisible) continue;
        // Only this role is the label's own: the others still follow the window.
        palette.setColor(QPalette::WindowText, lisible);
        indication->setPalette(palette);
    }

    // The strip below the plot has the window's face colour.
    const QRgb bande = CouleurFace(fenetre_.palette());
    if (bande != faceGraph_) {
        faceGraph_ = bande;
        emit FaceChangee(bande);
    }
}

void SuiviBureau::AdapteFleche() {
    // Made anew from its picture for the palette and the scale in force,
    // never from the one shown, in the active window's colours, as the labels
    // beside it are drawn: the palette's current group may be another one
    // when this runs (with Qt 6.8's GTK theme, the grey of disabled text
    // while the window is being shown).
    const QPalette& palette = fenetre_.palette();
    const QPixmap fleche = FlecheLisible(fenetre_.devicePixelRatioF(),
                                         palette.color(QPalette::Active, QPalette::Window),
                                         palette.color(QPalette::Active, QPalette::WindowText));
    const QPixmap montree = controles_.Fleche->pixmap();
    if (montree.isNull() || montree.devicePixelRatio() != fleche.devicePixelRatio() ||
        montree.toImage() != fleche.toImage())
        controles_.Fleche->setPixmap(fleche);
}

bool SuiviBureau::TailleFixePerdue() const {
    const QSize fixe = fenetre_.minimumSize();
    return fixe == fenetre_.maximumSize() && fenetre_.size() != fixe;
}

void SuiviBureau::AdapteEchelle() {
    // Moved to a screen of another scale, the window keeps its size in device
    // pixels, which is another size in points; its size is fixed in points.
    if (TailleFixePerdue()) fenetre_.resize(fenetre_.minimumSize());

    // The chart reads the scale at each paint; a new scale repaints it whole.
    const qreal echelle = fenetre_.devicePixelRatioF();
    if (echelle != echelleGraph_) controles_.Graph->update();
    echelleGraph_ = echelle;
}

void SuiviBureau::SuitEcran(QScreen* Ecran) {
    disconnect(dpiLogique_);
    disconnect(dpiPhysique_);
    if (Ecran == nullptr) return;
    // A screen whose resolution changes changes the scale of the windows on it.
    dpiLogique_ = connect(Ecran, &QScreen::logicalDotsPerInchChanged, this, [this] { Planifie(); });
    dpiPhysique_ =
        connect(Ecran, &QScreen::physicalDotsPerInchChanged, this, [this] { Planifie(); });
}

void SuiviBureau::Planifie() {
    if (planifie_) return;
    planifie_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            planifie_ = false;
            Adapte();
        },
        Qt::QueuedConnection);
}

bool SuiviBureau::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Objet != &fenetre_ || enCours_) return QObject::eventFilter(Objet, Evenement);
    // The window has its new scale when this comes, from Qt 6.6 on
    // (app/VersionsQt.h).
    if (EstRapportPixels(*Evenement)) {
        Adapte();
        return QObject::eventFilter(Objet, Evenement);
    }
    switch (Evenement->type()) {
        // A new font or palette of the desktop reaches the window, then each
        // control, one by one: the window is adapted once they all have it.
        // Its texts may fit otherwise even when its own font stays (a face
        // installed or removed).
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::ApplicationFontChange:
        case QEvent::ApplicationPaletteChange:
            Planifie();
            break;
        case QEvent::Resize:
            // After a new scale, Qt gives the window another size in points.
            if (TailleFixePerdue()) Planifie();
            break;
        case QEvent::Show:
            // The window's screen is known once it is shown. Any other change
            // since the last adaptation came with its own event; the scale
            // alone may be another one on that screen.
            if (QWindow* fenetre = fenetre_.windowHandle(); fenetre != nullptr && !suitFenetre_) {
                suitFenetre_ = true;
                connect(fenetre, &QWindow::screenChanged, this, [this](QScreen* Ecran) {
                    SuitEcran(Ecran);
                    Planifie();
                });
                SuitEcran(fenetre->screen());
                if (fenetre_.devicePixelRatioF() != echelleGraph_) Adapte();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(Objet, Evenement);
}

}  // namespace solmarin
