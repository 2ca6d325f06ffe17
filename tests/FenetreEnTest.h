// The harness of the window tests: the real window opened headless, driven as
// a user drives it (texts, the Calculer button, drags on the chart) and read
// back as one snapshot that compares and prints whole.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "app/TForm1.h"
#include "tests/LocaleFrancaise.h"

class QLineEdit;
class QWidget;

// Failure messages show Qt's texts and rectangles as they read.
void PrintTo(const QString& Texte, std::ostream* Flux);
void PrintTo(const QRect& Rectangle, std::ostream* Flux);

namespace solmarin {

// The four result fields as they read, and the day-length field's place,
// which widens for the polar words.
struct ChampsResultats {
    QString LS, ZS, CS, DJ;
    QRect GeometrieDJ;

    bool operator==(const ChampsResultats&) const = default;
};

// Everything the window shows or keeps of a calculation or a selection.
struct Instantane : ChampsResultats {
    QString Lat, Date;  // the two input fields
    int32_t JourSel = 0, NumJour = 0;
    double DateCalc = 0;
    uint16_t An = 0;
    long double Latitude = 0;
    QImage Image;  // the chart's bitmap, copied

    // The result fields alone, for checks that let the inputs differ.
    ChampsResultats Resultats() const { return {LS, ZS, CS, DJ, GeometrieDJ}; }

    bool operator==(const Instantane&) const = default;
};

void PrintTo(const ChampsResultats& Champs, std::ostream* Flux);
void PrintTo(const Instantane& Vue, std::ostream* Flux);

// What Fenetre shows and keeps now.
Instantane Releve(const TForm1& Fenetre);

// Shows Fenetre, asks for it to be activated and waits until it is exposed
// and active; false if it never is.
[[nodiscard]] bool Montre(QWidget& Fenetre);

// Makes a change of the desktop (its font, its palette) with Changement and
// waits until Fenetre has been fitted to it; false if it never is.
[[nodiscard]] bool ChangeLeBureau(TForm1& Fenetre, const std::function<void()>& Changement);

// Puts the date, then the latitude, into their fields whole (one change of
// text each, as a paste) and clicks Calculer with the mouse.
void Calcule(TForm1& Fenetre, const QString& Latitude, const QString& Date);

// Replaces an edit's text by typing it key by key, as a user does: every key
// is a change of text, so a latitude typed as "45" moves the slider at "4".
void Tape(QLineEdit* Edit, const QString& Texte);

// Types the date, then the latitude, key by key, and clicks Calculer.
void CalculeEnTapant(TForm1& Fenetre, const QString& Latitude, const QString& Date);

// A chart pixel in Fenetre's coordinates.
QPoint DansLaFenetre(const TForm1& Fenetre, QPoint Point);

// Presses the left button on the chart, moves through Points (chart pixels,
// which may lie outside the chart) with Touches held and Autre pressed as
// well, and releases everything where the drag ended. The events go to the
// window's QWindow, as the windowing system sends them, so that Qt's implicit
// grab decides which widget gets a move that leaves the chart.
void Glisse(TForm1& Fenetre, const std::vector<QPoint>& Points, Qt::KeyboardModifiers Touches = {},
            Qt::MouseButton Autre = Qt::NoButton);

// Makes every message of Fenetre fail the current test, with its text.
void RefuseLesMessages(TForm1& Fenetre);

// The fixture of the window tests: a real window whose messages are recorded
// instead of shown in a box, open, active and exposed before each test.
class FenetreEnTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // Another window like f(), open and active; its messages go to messages_ too.
    std::unique_ptr<TForm1> Ouvre();

    TForm1& f() { return *f_; }

    std::unique_ptr<TForm1> f_;
    std::vector<QString> messages_;  // the messages of every window opened here, in order

  private:
    std::unique_ptr<TForm1> Cree();
};

}  // namespace solmarin
