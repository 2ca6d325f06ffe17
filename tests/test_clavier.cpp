// The whole job with the keyboard: Enter presses Calculer, Tab reaches the
// chart after the slider, the chart's keys pick a day exactly as a drag to
// that day's column does, the focus returns to the field at fault after each
// message, and the focused chart shows its mark around the picture only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "TextesAttendus.h"
#include "app/ImageGraph.h"
#include "app/TForm1.h"
#include "chart/Toile.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

using namespace attendu;

// The name of a key, for failure messages.
std::string NomTouche(Qt::Key Code) {
    const std::unique_ptr<char[]> nom(QTest::toString(Code));  // allocated with new[]
    return nom.get();
}

class Clavier : public FenetreEnTest {
  protected:
    void Touche(Qt::Key Code, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Code, Mods);
    }
};

// Enter or keypad Enter in either input field, and Enter, keypad Enter or
// Space on the focused button, each do exactly what a click on Calculer does.
TEST_F(Clavier, EnterAndSpacePressCalculer) {
    auto reference = Ouvre();
    Calcule(*reference, "45", "21/06/2024");
    ASSERT_EQ(reference->edLS->text(), "04:12:50");
    const Instantane attendue = Releve(*reference);

    using Controle = QWidget* (*)(TForm1&);
    const Controle lat = [](TForm1& w) -> QWidget* { return w.edLat; };
    const Controle dat = [](TForm1& w) -> QWidget* { return w.edDat; };
    const Controle bouton = [](TForm1& w) -> QWidget* { return w.Calculer; };
    struct Cas {
        const char* Nom;
        Controle Cible;
        Qt::Key Code;
        Qt::KeyboardModifiers Mods;
    };
    const Cas cas[] = {
        {"Return in edLat", lat, Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter in edLat", lat, Qt::Key_Enter, Qt::KeypadModifier},
        {"Return in edDat", dat, Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter in edDat", dat, Qt::Key_Enter, Qt::KeypadModifier},
        {"Return on Calculer", bouton, Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter on Calculer", bouton, Qt::Key_Enter, Qt::KeypadModifier},
        {"Space on Calculer", bouton, Qt::Key_Space, Qt::NoModifier},
    };
    for (const Cas& c : cas) {
        auto w = Ouvre();
        w->edDat->setText("21/06/2024");
        w->edLat->setText("45");  // moves the slider, which calculates today: start over
        w->edDat->setText("21/06/2024");
        int clics = 0;
        QObject::connect(w->Calculer, &QPushButton::clicked, [&] { ++clics; });
        QWidget* cible = c.Cible(*w);
        cible->setFocus();
        QTest::keyClick(cible, c.Code, c.Mods);
        EXPECT_EQ(clics, 1) << c.Nom;
        EXPECT_EQ(Releve(*w), attendue) << c.Nom;
        EXPECT_EQ(QApplication::focusWidget(), cible) << c.Nom << ": the focus moved";
    }
}

// Enter in the result fields, even the editable edDJ, calculates nothing.
TEST_F(Clavier, EnterInTheResultFieldsDoesNothing) {
    f().edLat->setText("45.5");
    f().edDat->setText("21/06/2024");
    const QSignalSpy clics(f().Calculer, &QPushButton::clicked);
    for (QLineEdit* e : {f().edDJ, f().edLS, f().edZS, f().edCS}) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Return);
        QTest::keyClick(e, Qt::Key_Enter, Qt::KeypadModifier);
    }
    EXPECT_EQ(clics.count(), 0);
    EXPECT_EQ(f().An, 0);
    EXPECT_TRUE(f().edLS->text().isEmpty());
}

// Tab visits the eight stops in their order, then the chart, then wraps to
// edLat; Shift+Tab goes the same way back.
TEST_F(Clavier, TabChainEndsWithTheChart) {
    const std::vector<QWidget*> attendu = {f().edLat, f().edDJ, f().edDat,    f().edLS,
                                           f().edZS,  f().edCS, f().Calculer, f().CurLat,
                                           f().Graph, f().edLat};
    f().edLat->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> avant{QApplication::focusWidget()};
    for (size_t i = 1; i < attendu.size(); ++i) {
        Touche(Qt::Key_Tab);
        avant.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(avant, attendu);

    std::vector<QWidget*> arriere{QApplication::focusWidget()};
    for (size_t i = 1; i < attendu.size(); ++i) {
        Touche(Qt::Key_Backtab, Qt::ShiftModifier);
        arriere.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(arriere, std::vector<QWidget*>(attendu.rbegin(), attendu.rend()));
}

// From a plot of 45° N, each key leaves the window exactly as a drag to the
// day it picks, in a fresh window with the same plot: marker, edDat, results.
TEST_F(Clavier, ChartKeysPickTheDayAsADragDoes) {
    struct Cas {
        const char* Depart;  // the date plotted
        Qt::Key Code;
        const char* Arrivee;  // the date picked
    };
    const Cas cas[] = {
        {"21/06/2024", Qt::Key_Right, "22/06/2024"},
        {"21/06/2024", Qt::Key_Left, "20/06/2024"},
        {"21/06/2024", Qt::Key_Home, "01/01/2024"},
        {"21/06/2024", Qt::Key_End, "31/12/2024"},  // index 365 of a leap year
        {"21/06/2023", Qt::Key_End, "31/12/2023"},  // index 364
        {"21/06/2024", Qt::Key_PageUp, "21/05/2024"},
        {"21/06/2024", Qt::Key_PageDown, "21/07/2024"},
        {"31/01/2024", Qt::Key_PageDown, "29/02/2024"},  // clamped to the month's last day
        {"31/01/2023", Qt::Key_PageDown, "28/02/2023"},
        {"31/03/2024", Qt::Key_PageUp, "29/02/2024"},
        {"31/10/2024", Qt::Key_PageDown, "30/11/2024"},
        {"15/12/2024", Qt::Key_PageUp, "15/11/2024"},
        {"31/12/2023", Qt::Key_Left, "30/12/2023"},
        {"01/01/2024", Qt::Key_Right, "02/01/2024"},
        {"15/02/0100", Qt::Key_PageUp, "15/01/100"},
        {"15/11/9999", Qt::Key_PageDown, "15/12/9999"},
        {"01/06/9999", Qt::Key_End, "31/12/9999"},
    };
    for (const Cas& c : cas) {
        const std::string nom = std::string(c.Depart) + " " + NomTouche(c.Code);
        auto w = Ouvre();
        Calcule(*w, "45", c.Depart);
        w->Graph->setFocus();
        QTest::keyClick(w->Graph, c.Code);
        ASSERT_EQ(w->edDat->text(), c.Arrivee) << nom;

        auto g = Ouvre();
        Calcule(*g, "45", c.Depart);
        const int colonne = 20 + w->JourSel;
        Glisse(*g, {{colonne, 100}});
        EXPECT_EQ(Releve(*w), Releve(*g)) << nom;
    }
}

// Keys that would leave the plotted year, keys with a modifier, and every key
// before the first plot change nothing.
TEST_F(Clavier, ChartKeysStayInThePlottedYear) {
    struct Cas {
        const char* Depart;
        Qt::Key Code;
        Qt::KeyboardModifiers Mods;
    };
    const Cas cas[] = {
        {"01/01/2024", Qt::Key_Left, Qt::NoModifier},
        {"31/12/2023", Qt::Key_Right, Qt::NoModifier},  // index 365 is 1 January 2024
        {"31/12/2024", Qt::Key_Right, Qt::NoModifier},
        {"15/01/2024", Qt::Key_PageUp, Qt::NoModifier},
        {"15/12/2024", Qt::Key_PageDown, Qt::NoModifier},
        {"15/01/0100", Qt::Key_PageUp,
         Qt::NoModifier},  // the first and last months that can be typed
        {"01/01/0100", Qt::Key_Left, Qt::NoModifier},
        {"15/12/9999", Qt::Key_PageDown, Qt::NoModifier},
        {"31/12/9999", Qt::Key_Right, Qt::NoModifier},
        {"21/06/2024", Qt::Key_Right, Qt::ControlModifier},
        {"21/06/2024", Qt::Key_Right, Qt::ShiftModifier},
        {"21/06/2024", Qt::Key_Home, Qt::AltModifier},
    };
    for (const Cas& c : cas) {
        auto w = Ouvre();
        Calcule(*w, "45", c.Depart);
        const Instantane avant = Releve(*w);
        w->Graph->setFocus();
        QTest::keyClick(w->Graph, c.Code, c.Mods);
        EXPECT_EQ(Releve(*w), avant) << c.Depart << " " << NomTouche(c.Code);
    }

    // Before the first plot there is no year to pick from.
    const Instantane vide = Releve(f());
    f().Graph->setFocus();
    for (Qt::Key k :
         {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(f().Graph, k);
    EXPECT_EQ(Releve(f()), vide);
}

// Keys and drags follow one rule on modifiers: Shift, Ctrl, Alt or Meta held
// makes them something else; the keypad's and the layout group's flags do not.
TEST_F(Clavier, KeysAndDragsAgreeOnHeldModifiers) {
    struct Cas {
        const char* Nom;
        Qt::KeyboardModifiers Mods;
        bool Choisit;
    };
    const Cas cas[] = {
        {"no modifier", Qt::NoModifier, true},
        {"keypad", Qt::KeypadModifier, true},
        {"second layout group", Qt::GroupSwitchModifier, true},
        {"keypad in a second layout group", Qt::KeypadModifier | Qt::GroupSwitchModifier, true},
        {"Shift", Qt::ShiftModifier, false},
        {"Ctrl", Qt::ControlModifier, false},
        {"Alt", Qt::AltModifier, false},
        {"Meta", Qt::MetaModifier, false},
        {"Shift on the keypad", Qt::ShiftModifier | Qt::KeypadModifier, false},
        {"Ctrl in a second layout group", Qt::ControlModifier | Qt::GroupSwitchModifier, false},
    };
    // 23 June 2024 is day index 174 of its year.
    const int colonne23Juin = Geometrie::GaucheTrace + 174;
    for (const Cas& c : cas) {
        auto w = Ouvre();
        Calcule(*w, "45", "21/06/2024");
        w->Graph->setFocus();
        QTest::keyClick(w->Graph, Qt::Key_Right, c.Mods);
        EXPECT_EQ(w->edDat->text(), c.Choisit ? "22/06/2024" : "21/06/2024") << "key, " << c.Nom;
        w->GraphMouseMove(Qt::LeftButton, c.Mods, colonne23Juin, 100);
        EXPECT_EQ(w->edDat->text(), c.Choisit ? "23/06/2024" : "21/06/2024") << "drag, " << c.Nom;
    }
}

// The chart's help names its keys, and exactly those keys pick a day.
TEST(AideClavier, NamesTheKeysThatPickADay) {
    EXPECT_EQ(ImageGraph::AideClavier(),
              QStringLiteral("Au clavier, les flèches gauche et droite choisissent le jour d'avant "
                             "ou d'après, Page précédente et Page suivante le même jour du mois "
                             "d'avant ou d'après, Début le 1er janvier et Fin le 31 décembre."));
    ImageGraph g;
    const uint16_t an = 2024;
    const IndiceJour jour = 100;
    g.SuitJour(an, jour);
    std::vector<int> choisissent;
    // Qt's printable keys, then its function keys.
    for (const auto& [debut, fin] : {std::pair{0, 0x400}, std::pair{0x01000000, 0x01001000}})
        for (int touche = debut; touche < fin; ++touche)
            if (g.JourDeTouche(touche, Qt::NoModifier)) choisissent.push_back(touche);
    EXPECT_EQ(choisissent, (std::vector<int>{Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right,
                                             Qt::Key_PageUp, Qt::Key_PageDown}));
}

// A drag to column 385 of a common year picks 1 January of the next year;
// the keys go on from there within the plotted year.
TEST_F(Clavier, KeysAfterADragPastTheLastColumn) {
    Calcule(f(), "45", "21/06/2023");
    Glisse(f(), {{385, 100}});
    ASSERT_EQ(f().edDat->text(), "01/01/2024");
    f().Graph->setFocus();
    Touche(Qt::Key_Left);
    EXPECT_EQ(f().edDat->text(), "31/12/2023");
    Glisse(f(), {{385, 100}});
    Touche(Qt::Key_PageUp);
    EXPECT_EQ(f().edDat->text(), "01/12/2023");
}

// After each of the three messages the focus is in the field at fault, from
// wherever the calculation started; the message and everything else is as before.
TEST_F(Clavier, FocusReturnsToTheFieldAtFault) {
    struct Cas {
        const char* Latitude;
        const char* Date;
        const QString& Message;
        QLineEdit* TForm1::*Champ;
    };
    const Cas cas[] = {
        {"91.5", "21/06/2024", kHorsLimites, &TForm1::edLat},
        {"45,5", "21/06/2024", kFormat, &TForm1::edLat},
        {"45.5", "31/02/2011", kDateErronee, &TForm1::edDat},
    };
    for (const Cas& c : cas) {
        for (const bool parEntree : {false, true}) {
            auto w = Ouvre();
            w->edLat->setText(c.Latitude);
            w->edDat->setText(c.Date);
            messages_.clear();
            if (parEntree) {
                // Enter in the other field than the one at fault.
                QLineEdit* autre = c.Champ == &TForm1::edLat ? w->edDat : w->edLat;
                autre->setFocus();
                QTest::keyClick(autre, Qt::Key_Return);
            } else {
                w->Calculer->setFocus();
                QTest::keyClick(w->Calculer, Qt::Key_Space);
            }
            ASSERT_EQ(messages_, std::vector<QString>{c.Message}) << c.Latitude << " " << c.Date;
            EXPECT_EQ(QApplication::focusWidget(), w.get()->*c.Champ)
                << c.Message.toStdString() << (parEntree ? ", Enter" : ", Space");
            EXPECT_EQ(w->An, 0);
        }
    }

    // From the slider too: a bad date sends the focus to edDat.
    auto w = Ouvre();
    w->edDat->setText("31/02/2011");
    w->CurLat->setFocus();
    QTest::keyClick(w->CurLat, Qt::Key_Up);
    EXPECT_EQ(messages_.back(), kDateErronee);
    EXPECT_EQ(QApplication::focusWidget(), w->edDat);
}

// The mark of the focused chart: a two-pixel ring in the highlight colour one
// pixel outside the picture, shown when the keyboard brought the focus or is
// used on the chart, not after a click; the picture itself never changes.
TEST_F(Clavier, FocusMarkAroundThePictureOnly) {
    Calcule(f(), "45", "21/06/2024");
    const QRect g = f().Graph->geometry();
    const QRgb face = f().palette().color(QPalette::Window).rgb();
    const QRgb marque = f().palette().color(QPalette::Highlight).rgb();
    ASSERT_NE(face, marque);
    const QImage sans = f().grab().toImage();

    // Points of the ring (x or y at 2 and 3 pixels out) and the pixel between
    // it and the picture (1 pixel out), on each side.
    const auto anneau = [&](const QImage& I) {
        std::vector<QRgb> v;
        for (int d : {2, 3}) {
            v.push_back(I.pixel(g.left() - d, g.center().y()));
            v.push_back(I.pixel(g.right() + d, g.center().y()));
            v.push_back(I.pixel(g.center().x(), g.top() - d));
            v.push_back(I.pixel(g.center().x(), g.bottom() + d));
        }
        v.push_back(I.pixel(g.left() - 3, g.top() - 3));
        v.push_back(I.pixel(g.right() + 3, g.bottom() + 3));
        return v;
    };
    const auto entre = [&](const QImage& I) {
        return std::vector<QRgb>{
            I.pixel(g.left() - 1, g.center().y()), I.pixel(g.right() + 1, g.center().y()),
            I.pixel(g.center().x(), g.top() - 1), I.pixel(g.center().x(), g.bottom() + 1)};
    };
    for (QRgb c : anneau(sans))
        EXPECT_EQ(c, face);

    // A click gives the focus, with no mark and no other effect.
    QTest::mouseClick(f().Graph, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(QApplication::focusWidget(), f().Graph);
    EXPECT_FALSE(f().Graph->MarqueFocus());
    const QRect autour = f().Graph->CadreFocus();
    EXPECT_EQ(f().grab().toImage().copy(autour), sans.copy(autour));

    // A key on it shows the mark; the picture is the chart's own bitmap.
    Touche(Qt::Key_Right);
    EXPECT_TRUE(f().Graph->MarqueFocus());
    const QImage avec = f().grab().toImage();
    for (QRgb c : anneau(avec))
        EXPECT_EQ(c, marque);
    for (QRgb c : entre(avec))
        EXPECT_EQ(c, face);
    EXPECT_EQ(avec.copy(g), f().Graph->Canevas().Image().convertToFormat(avec.format()));

    // Leaving with Tab removes it; coming back with Shift+Tab shows it again.
    Touche(Qt::Key_Tab);
    EXPECT_FALSE(f().Graph->MarqueFocus());
    for (QRgb c : anneau(f().grab().toImage()))
        EXPECT_EQ(c, face);
    Touche(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f().Graph);
    EXPECT_TRUE(f().Graph->MarqueFocus());

    // The ring stays within the window and clear of every other control.
    const QRect cadre = f().Graph->CadreFocus();
    EXPECT_TRUE(f().rect().contains(cadre));
    for (QWidget* w : f().findChildren<QWidget*>()) {
        if (w == f().Graph || !w->isVisible()) continue;
        EXPECT_FALSE(w->geometry().intersects(cadre)) << w->metaObject()->className();
    }
}

}  // namespace
}  // namespace solmarin
