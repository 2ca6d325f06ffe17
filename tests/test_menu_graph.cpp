// The chart's menu and its copies: the picture and the shown day's results
// onto the clipboard (Qt's in-process clipboard on the offscreen platform),
// opened by the right button, the Menu key and Shift+F10, and the right
// button never picking a day.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "app/Annonceur.h"
#include "app/ImageGraph.h"
#include "app/TForm1.h"
#include "app/TextesParles.h"
#include "chart/Toile.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

class MenuGraph : public FenetreEnTest {
  protected:
    void SetUp() override {
        FenetreEnTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    ImageGraph& g() { return *f().Graph; }

    // The chart as the screen shows it, at one device pixel a pixel.
    QImage Ecran() { return g().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    static QImage ImageCopiee() {
        return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    }

    // Presses the right button on chart pixel Depart, moves through Points
    // with it held and releases it, as the windowing system sends them; true
    // if the menu was open, where the button went down, once it was pressed.
    bool GlisseDroit(QPoint Depart, const std::vector<QPoint>& Points) {
        QWindow* fenetre = f().windowHandle();
        QPoint position = g().mapTo(&f(), Depart);
        QTest::mousePress(fenetre, Qt::RightButton, {}, position);
        const bool ouvert = g().Menu()->isVisible() && g().Menu()->pos() == g().mapToGlobal(Depart);
        for (const QPoint& p : Points) {
            position = g().mapTo(&f(), p);
            QTest::mouseEvent(QTest::MouseMove, fenetre, Qt::NoButton, {}, position);
        }
        QTest::mouseRelease(fenetre, Qt::RightButton, {}, position);
        return ouvert;
    }

    // Closes the chart's menu as a user does, with Escape.
    void FermeMenu() {
        QTest::keyClick(g().Menu(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !g().Menu()->isVisible(); }, 5000));
    }
};

TEST_F(MenuGraph, OffersBothCopiesTheResultsOnlyOnceThereAreSome) {
    const QList<QAction*> actions = g().Menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Copier le graphique"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Copier les résultats"));
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(QKeySequence::Copy));

    // A rejected date computes nothing: still nothing to copy.
    Calcule(f(), QStringLiteral("45.5"), QStringLiteral("31/02/2024"));
    ASSERT_EQ(messages_, std::vector<QString>{QStringLiteral("Date erronée")});
    EXPECT_FALSE(actions[1]->isEnabled());
    actions[1]->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    Calcule(f(), QStringLiteral("45"), QStringLiteral("21/06/2024"));
    EXPECT_TRUE(actions[1]->isEnabled());
}

// The right button opens the menu where it is pressed, and a click leaves it
// open, before a plot. The right button's cases are one press each, as ctest
// runs every case in a process of its own: under Qt 6.11's offscreen platform,
// once the menu has been opened and closed, a later synthetic right press in
// the same process does not reach the chart (on xcb a second right click
// opens the menu again).
TEST_F(MenuGraph, RightClickOpensTheMenuWhereItIsPressed) {
    const Instantane avant = Releve(f());
    EXPECT_TRUE(GlisseDroit({100, 100}, {}));
    EXPECT_TRUE(g().Menu()->isVisible());
    EXPECT_FALSE(g().Menu()->actions()[1]->isEnabled());
    FermeMenu();
    EXPECT_EQ(Releve(f()), avant);
}

// Held and moved across a plotted chart, the right button picks no day, and
// released away from the menu's items it closes the menu, as menus do.
TEST_F(MenuGraph, RightDragPicksNoDayAndClosesTheMenu) {
    Calcule(f(), QStringLiteral("45"), QStringLiteral("21/06/2024"));
    const Instantane avant = Releve(f());
    EXPECT_TRUE(GlisseDroit({100, 100}, {{120, 100}, {250, 40}, {20, 200}, {384, 100}}));
    EXPECT_FALSE(g().Menu()->isVisible());
    EXPECT_EQ(Releve(f()), avant);
}

// Both keys open the menu on the focused chart, over the picture; a menu
// opened and closed leaves the focus mark as it was: shown after Tab, not
// after a click.
TEST_F(MenuGraph, MenuKeyAndShiftF10OpenItOverTheChart) {
    struct Cas {
        const char* Nom;
        Qt::Key Touche;
        Qt::KeyboardModifiers Touches;
        bool AuClavier;  // the focus came by Tab, not by a click
    };
    const Cas cas[] = {
        {"Menu after Tab", Qt::Key_Menu, Qt::NoModifier, true},
        {"Shift+F10 after Tab", Qt::Key_F10, Qt::ShiftModifier, true},
        {"Menu after a click", Qt::Key_Menu, Qt::NoModifier, false},
        {"Shift+F10 after a click", Qt::Key_F10, Qt::ShiftModifier, false},
    };
    for (const Cas& c : cas) {
        f().edLat->setFocus();
        if (c.AuClavier) {
            f().CurLat->setFocus();
            QTest::keyClick(&f(), Qt::Key_Tab);
        } else {
            QTest::mouseClick(&g(), Qt::LeftButton, {}, QPoint(5, 5));
        }
        ASSERT_TRUE(g().hasFocus()) << c.Nom;
        ASSERT_EQ(g().MarqueFocus(), c.AuClavier) << c.Nom;
        QTest::keyClick(&g(), c.Touche, c.Touches);
        ASSERT_TRUE(g().Menu()->isVisible()) << c.Nom;
        EXPECT_EQ(g().Menu()->pos(), g().mapToGlobal(g().rect().center())) << c.Nom;
        EXPECT_EQ(g().Menu()->activeAction(), g().ActionCopieGraph()) << c.Nom;
        FermeMenu();
        EXPECT_TRUE(g().hasFocus()) << c.Nom;
        EXPECT_EQ(g().MarqueFocus(), c.AuClavier) << c.Nom;
    }
    // F10 alone and Ctrl+F10 are not the menu's keys.
    QTest::keyClick(&g(), Qt::Key_F10);
    QTest::keyClick(&g(), Qt::Key_F10, Qt::ControlModifier);
    EXPECT_FALSE(g().Menu()->isVisible());
}

// The copied picture is the chart as shown, pixel for pixel: the blank frame
// before a plot, then the plot with its marker after a drag, copied from the
// menu or with Ctrl+C.
TEST_F(MenuGraph, CopiesThePictureAsTheScreenShowsIt) {
    g().ActionCopieGraph()->trigger();
    QImage copie = ImageCopiee();
    EXPECT_EQ(copie.size(), QSize(Geometrie::Largeur, Geometrie::Hauteur));
    EXPECT_EQ(copie, Ecran());

    Calcule(f(), QStringLiteral("45"), QStringLiteral("21/06/2024"));
    Glisse(f(), {{120, 100}});
    const QImage ecran = Ecran();
    EXPECT_NE(ecran, copie);
    EXPECT_EQ(ecran.pixel(120, 100), Rouge);  // the marker, dragged to column 120

    QGuiApplication::clipboard()->clear();
    g().setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&g(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ImageCopiee(), ecran);

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&g(), Qt::Key_Menu);
    ASSERT_TRUE(g().Menu()->isVisible());
    QTest::keyClick(g().Menu(), Qt::Key_Return);
    EXPECT_EQ(ImageCopiee(), ecran);
    // The picture copied is a copy: the next drag leaves it as it was.
    Glisse(f(), {{300, 100}});
    EXPECT_EQ(ImageCopiee(), ecran);
}

// The menu is made when it first opens, not at start-up: the shown window
// holds none, Ctrl+C copies without one, and opening it twice makes one.
TEST_F(MenuGraph, IsMadeOnlyWhenFirstOpened) {
    ASSERT_TRUE(f().isVisible());
    EXPECT_TRUE(f().findChildren<QMenu*>().isEmpty());
    g().setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&g(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ImageCopiee(), Ecran());
    EXPECT_TRUE(f().findChildren<QMenu*>().isEmpty());
    for (int fois = 0; fois < 2; ++fois) {
        QTest::keyClick(&g(), Qt::Key_Menu);
        ASSERT_EQ(f().findChildren<QMenu*>().size(), 1) << fois;
        ASSERT_TRUE(g().Menu()->isVisible()) << fois;
        FermeMenu();
    }
}

// One line: the date and the latitude, then the four results exactly as the
// fields show them, in the announcement's own words.
TEST_F(MenuGraph, CopiesTheResultsAsShownInTheAnnouncementsWords) {
    struct Cas {
        const char* Nom;
        const char* Latitude;
        const char* Date;
        const char* Parlee;  // the latitude as it is read out
        bool Polaire;
    };
    const Cas cas[] = {
        {"ordinary day in the north", "48.85", "21/06/2024", "48,85° nord", false},
        {"southern winter", "-33.5", "21/06/2024", "33,5° sud", false},
        {"equator", "0", "01/01/2000", "0°", false},
        {"polar day", "80", "21/06/2024", "80° nord", true},
        {"polar night at the pole itself", "90", "21/12/2024", "90° nord", true},
    };
    for (const Cas& c : cas) {
        Calcule(f(), QString::fromUtf8(c.Latitude), QString::fromUtf8(c.Date));
        ASSERT_TRUE(messages_.empty()) << c.Nom;
        const Instantane v = Releve(f());
        const QString attendu =
            c.Polaire ? QStringLiteral("%1, latitude %2 : %3")
                            .arg(v.Date, QString::fromUtf8(c.Parlee), v.DJ)
                      : QStringLiteral(
                            "%1, latitude %2 : Lever %3, Zénith %4, Coucher %5, "
                            "Durée du jour %6")
                            .arg(v.Date, QString::fromUtf8(c.Parlee), v.LS, v.ZS, v.CS, v.DJ);
        g().ActionCopieResultats()->trigger();
        const QString copie = QGuiApplication::clipboard()->text();
        EXPECT_EQ(copie, attendu) << c.Nom;
        // The same words as the announcement, after the same date.
        const QString annonce = f().Annonceur->Texte();
        EXPECT_EQ(copie.section(QStringLiteral(" : "), 1),
                  annonce.section(QStringLiteral(" : "), 1))
            << c.Nom;
        EXPECT_EQ(copie.section(u',', 0, 0), annonce.section(QStringLiteral(" : "), 0, 0)) << c.Nom;
    }

    // A dragged day is the day copied, through the open menu's keys.
    Calcule(f(), QStringLiteral("48.85"), QStringLiteral("21/06/2024"));
    Glisse(f(), {{40, 100}});
    const Instantane v = Releve(f());
    ASSERT_EQ(v.Date, QStringLiteral("21/01/2024"));
    QTest::keyClick(&g(), Qt::Key_Menu);
    ASSERT_TRUE(g().Menu()->isVisible());
    QTest::keyClick(g().Menu(), Qt::Key_Down);
    QTest::keyClick(g().Menu(), Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("21/01/2024, latitude 48,85° nord : Lever %1, Zénith %2, Coucher %3, "
                             "Durée du jour %4")
                  .arg(v.LS, v.ZS, v.CS, v.DJ));
}

}  // namespace
}  // namespace solmarin
