/*
 * Drives a real window through Qt test events and captures its state for comparison. Windows made
 * by the fixture get a message recorder before they are shown, and the helpers then act on their
 * fields, button and chart. Releve reads the outcome into a value independent of the window. The
 * waiting helpers return a bool, leaving it to the caller to fail the test.
 */
#include "FenetreEnTest.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "app/ImageGraph.h"
#include "app/SuiviBureau.h"

// Declared in the global namespace, where QString lives, so that GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(const QString& Texte, std::ostream* Flux) {
    *Flux << '"' << Texte.toStdString() << '"';
}

void PrintTo(const QRect& Rectangle, std::ostream* Flux) {
    *Flux << Rectangle.width() << "x" << Rectangle.height() << " at " << Rectangle.x() << ","
          << Rectangle.y();
}

namespace solmarin {

void PrintTo(const ChampsResultats& Champs, std::ostream* Flux) {
    *Flux << "LS ";
    ::PrintTo(Champs.LS, Flux);
    *Flux << ", ZS ";
    ::PrintTo(Champs.ZS, Flux);
    *Flux << ", CS ";
    ::PrintTo(Champs.CS, Flux);
    *Flux << ", DJ ";
    ::PrintTo(Champs.DJ, Flux);
    *Flux << " (";
    ::PrintTo(Champs.GeometrieDJ, Flux);
    *Flux << ")";
}

void PrintTo(const Instantane& Vue, std::ostream* Flux) {
    *Flux << "edLat ";
    ::PrintTo(Vue.Lat, Flux);
    *Flux << ", edDat ";
    ::PrintTo(Vue.Date, Flux);
    *Flux << ", ";
    // The cast selects the overload for the base part; without it this function would call itself
    // endlessly.
    PrintTo(static_cast<const ChampsResultats&>(Vue), Flux);
    *Flux << ", JourSel " << Vue.JourSel << ", NumJour " << Vue.NumJour << ", DateCalc "
          << Vue.DateCalc << ", An " << Vue.An << ", Latitude " << Vue.Latitude << ", chart "
          << Vue.Image.width() << "x" << Vue.Image.height() << " hash "
          << qHashBits(Vue.Image.constBits(), static_cast<size_t>(Vue.Image.sizeInBytes()));
}

Instantane Releve(const TForm1& Fenetre) {
    Instantane v;
    v.LS = Fenetre.edLS->text();
    v.ZS = Fenetre.edZS->text();
    v.CS = Fenetre.edCS->text();
    v.DJ = Fenetre.edDJ->text();
    v.GeometrieDJ = Fenetre.edDJ->geometry();
    v.Lat = Fenetre.edLat->text();
    v.Date = Fenetre.edDat->text();
    v.JourSel = Fenetre.JourSel;
    v.NumJour = Fenetre.NumJour;
    v.DateCalc = Fenetre.DateCalc;
    v.An = Fenetre.An;
    v.Latitude = Fenetre.Latitude;
    // A deep copy, so that later drawing on the chart cannot alter a snapshot already taken.
    v.Image = Fenetre.Graph->Canevas().Image().copy();
    return v;
}

bool ChangeLeBureau(TForm1& Fenetre, const std::function<void()>& Changement) {
    auto* suivi = Fenetre.findChild<SuiviBureau*>();
    if (suivi == nullptr) return false;
    // The spy must exist before the change, since the signal may be emitted during Changement
    // itself. The count catches that case; otherwise wait runs the event loop for up to 5 seconds.
    QSignalSpy adaptee(suivi, &SuiviBureau::Adaptee);
    Changement();
    return adaptee.count() > 0 || adaptee.wait(5000);
}

bool Montre(QWidget& Fenetre) {
    Fenetre.show();
    Fenetre.activateWindow();
    return QTest::qWaitForWindowExposed(&Fenetre) && QTest::qWaitForWindowActive(&Fenetre);
}

void Calcule(TForm1& Fenetre, const QString& Latitude, const QString& Date) {
    Fenetre.edDat->setText(Date);
    Fenetre.edLat->setText(Latitude);
    QTest::mouseClick(Fenetre.Calculer, Qt::LeftButton);
}

void Tape(QLineEdit* Edit, const QString& Texte) {
    Edit->setFocus();
    // Selecting everything lets one Backspace empty the field, so the edit passes through an empty
    // text before the first key, and an empty Texte simply clears it.
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Backspace);
    QTest::keyClicks(Edit, Texte);
}

void CalculeEnTapant(TForm1& Fenetre, const QString& Latitude, const QString& Date) {
    Tape(Fenetre.edDat, Date);
    Tape(Fenetre.edLat, Latitude);
    QTest::mouseClick(Fenetre.Calculer, Qt::LeftButton);
}

QPoint DansLaFenetre(const TForm1& Fenetre, QPoint Point) {
    return Fenetre.Graph->mapTo(&Fenetre, Point);
}

void Glisse(TForm1& Fenetre, const std::vector<QPoint>& Points, Qt::KeyboardModifiers Touches,
            Qt::MouseButton Autre) {
    // The QWindow exists only once the widget has been given a native window, so Fenetre must have
    // been shown first.
    QWindow* fenetre = Fenetre.windowHandle();
    // Each drag starts at chart pixel (200, 100). With no Points the position stays there, and the
    // press and release make a plain click.
    QPoint position = DansLaFenetre(Fenetre, {200, 100});
    QTest::mousePress(fenetre, Qt::LeftButton, {}, position);
    if (Autre != Qt::NoButton) QTest::mousePress(fenetre, Autre, {}, position);
    for (const QPoint& p : Points) {
        position = DansLaFenetre(Fenetre, p);
        QTest::mouseEvent(QTest::MouseMove, fenetre, Qt::NoButton, Touches, position);
    }
    // The second button is released first, so the left one stays down for the whole drag.
    if (Autre != Qt::NoButton) QTest::mouseRelease(fenetre, Autre, {}, position);
    QTest::mouseRelease(fenetre, Qt::LeftButton, {}, position);
}

void FenetreEnTest::SetUp() {
    f_ = Cree();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a window
    // that never became active.
    ASSERT_TRUE(Montre(*f_));
}

// Replaces the recorder installed by Cree, so later messages of this window no longer reach
// messages_.
void RefuseLesMessages(TForm1& Fenetre) {
    Fenetre.RemplaceBoiteMessage(
        [](const QString& Texte) { ADD_FAILURE() << Texte.toStdString(); });
}

std::unique_ptr<TForm1> FenetreEnTest::Ouvre() {
    auto fenetre = Cree();
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void. The
    // window is returned even when the wait fails.
    EXPECT_TRUE(Montre(*fenetre));
    return fenetre;
}

std::unique_ptr<TForm1> FenetreEnTest::Cree() {
    auto fenetre = std::make_unique<TForm1>();
    // Installed before the window is shown, so messages raised while it opens are recorded too.
    // The handler captures the fixture, which must therefore still exist whenever the window
    // reports something.
    fenetre->RemplaceBoiteMessage([this](const QString& Texte) { messages_.push_back(Texte); });
    return fenetre;
}

}  // namespace solmarin
