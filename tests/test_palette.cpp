// The window's colours under the desktop's palette. Runs three times: with
// Qt's own light palette (SOLMARIN_PALETTE=claire) and under qt6ct's dark
// "darker" and "waves" schemes (SOLMARIN_PALETTE=sombre, QT_QPA_PLATFORMTHEME=
// qt6ct, XDG_CONFIG_HOME naming a qt6ct.conf that selects the scheme).
// Contrast ratios are measured on the window's rendered pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "app/ImageGraph.h"
#include "app/ImagesNettes.h"
#include "app/TForm1.h"
#include "app/VersionsQt.h"
#include "chart/Cadre.h"
#include "chart/Contraste.h"
#include "chart/Toile.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

bool PaletteSombre() {
    return qgetenv("SOLMARIN_PALETTE") == "sombre";
}

// Contrast of what is drawn in Zone: the ground is its most frequent colour,
// the ink the pixel that differs most from it.
struct Mesure {
    QRgb Support = 0;
    QRgb Encre = 0;
    double Rapport = 1;
};

Mesure MesureContraste(const QImage& Image, QRect Zone) {
    std::map<QRgb, int> nombres;
    Zone &= Image.rect();
    for (int y = Zone.top(); y <= Zone.bottom(); ++y)
        for (int x = Zone.left(); x <= Zone.right(); ++x)
            ++nombres[Image.pixel(x, y)];
    Mesure m;
    int plus = 0;
    for (const auto& [couleur, n] : nombres)
        if (n > plus) {
            plus = n;
            m.Support = couleur;
        }
    for (const auto& [couleur, n] : nombres) {
        const double r = RapportContraste(QColor(couleur), QColor(m.Support));
        if (r > m.Rapport) {
            m.Rapport = r;
            m.Encre = couleur;
        }
    }
    return m;
}

std::string Nom(QRgb Couleur) {
    return QColor(Couleur).name().toStdString();
}

// Not the shared fixture: the palette is checked before the window shows, and
// a message fails the test at once.
class Palette : public ::testing::Test {
  protected:
    void SetUp() override {
        const bool sombre = QColor(f_.palette().color(QPalette::Window)).lightnessF() < 0.4;
        ASSERT_EQ(sombre, PaletteSombre()) << "the desktop's palette is not the one asked for";
        RefuseLesMessages(f_);
        ASSERT_TRUE(Montre(f_));
        Calcule(f_, QStringLiteral("45"), QStringLiteral("21/06/2024"));
        ASSERT_EQ(f_.edLS->text(), "04:12:50");
    }

    QImage Ecran() { return f_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TForm1 f_;
};

// Every text and picture around the chart against its own ground.
TEST_F(Palette, TextsAndPicturesAreReadable) {
    const QImage ecran = Ecran();
    struct Element {
        const char* Nom;
        QWidget* Controle;
    };
    const Element elements[] = {
        {"Label1 (Latitude)", f_.Label1},
        {"Label2 (Durée du jour)", f_.Label2},
        {"Label3 (Date)", f_.Label3},
        {"Label4 (jj/mm/aaaa)", f_.Label4},
        {"Label5 (Lever)", f_.Label5},
        {"Label6 (Zénith)", f_.Label6},
        {"Label7 (Coucher)", f_.Label7},
        {"Label8 (xx.xx°)", f_.Label8},
        {"edLat", f_.edLat},
        {"edDat", f_.edDat},
        {"edLS", f_.edLS},
        {"edZS", f_.edZS},
        {"edCS", f_.edCS},
        {"edDJ", f_.edDJ},
        {"Calculer", f_.Calculer},
        {"Image1 (arrow)", f_.Image1},
    };
    for (const Element& e : elements) {
        // The edits' and the button's frames are left out.
        const QRect zone = e.Controle->geometry().adjusted(3, 3, -3, -3);
        const Mesure m = MesureContraste(
            ecran, qobject_cast<QLabel*>(e.Controle) ? e.Controle->geometry() : zone);
        EXPECT_GE(m.Rapport, ContrasteLisible)
            << e.Nom << ": " << Nom(m.Encre) << " on " << Nom(m.Support);
        std::printf("%-24s %s on %s: %.2f\n", e.Nom, Nom(m.Encre).c_str(), Nom(m.Support).c_str(),
                    m.Rapport);
    }

    // The result fields are black on pale yellow in every palette.
    for (QLineEdit* e : {f_.edLS, f_.edZS, f_.edCS, f_.edDJ}) {
        const Mesure m = MesureContraste(ecran, e->geometry().adjusted(3, 3, -3, -3));
        EXPECT_EQ(m.Support, qRgb(0xFF, 0xFF, 0xE1)) << Nom(m.Support);
        EXPECT_EQ(m.Encre, qRgb(0, 0, 0)) << Nom(m.Encre);
    }
}

// The default light palette keeps every colour as the layout gives it: blue
// hints, the arrow's own black and grey pixels.
TEST_F(Palette, LightPaletteKeepsTheLayoutsColours) {
    if (PaletteSombre()) GTEST_SKIP() << "light palette only";
    const QImage ecran = Ecran();
    for (QLabel* indication : {f_.Label4, f_.Label8}) {
        EXPECT_EQ(indication->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // Antialiased glyphs: the darkest ink is blue, within a few levels.
        const QRgb encre = MesureContraste(ecran, indication->geometry()).Encre;
        EXPECT_TRUE(qRed(encre) <= 16 && qGreen(encre) <= 16 && qBlue(encre) >= 240) << Nom(encre);
    }
    const QImage fleche = ImageDePixels(PixelsFleche);
    EXPECT_TRUE(f_.Image1->pixmap().toImage().convertToFormat(fleche.format()) == fleche);
}

// Under a dark palette the hints turn to a light blue and the arrow to the
// palette's text colour.
TEST_F(Palette, DarkPaletteLightensHintsAndArrow) {
    if (!PaletteSombre()) GTEST_SKIP() << "dark palette only";
    for (QLabel* indication : {f_.Label4, f_.Label8}) {
        const QColor c = indication->palette().color(QPalette::WindowText);
        EXPECT_GT(c.blue(), c.red()) << c.name().toStdString();
        EXPECT_GT(c.blue(), c.green()) << c.name().toStdString();
        EXPECT_GT(c.lightnessF(), 0.5) << c.name().toStdString();
    }
    const QImage fleche = f_.Image1->pixmap().toImage();
    const QColor encre = f_.palette().color(QPalette::WindowText);
    int vus = 0;
    for (int y = 0; y < fleche.height(); ++y)
        for (int x = 0; x < fleche.width(); ++x) {
            const QColor c = fleche.pixelColor(x, y);
            if (c.alpha() < 255) continue;
            ++vus;
            EXPECT_EQ(c.rgb(), encre.rgb()) << x << "," << y;
        }
    EXPECT_GT(vus, 20);
}

// The chart keeps its fixed colours: apart from the strip below the plot,
// which has the window's face colour, its bitmap is the light desktop's.
TEST_F(Palette, ChartKeepsItsOwnColours) {
    Toile reference;
    DessineFond(reference, qRgb(0xEF, 0xEF, 0xEF));
    DessineCadre(reference);
    const QImage& graph = f_.Graph->Canevas().Image();
    for (int y = 0; y < Geometrie::HautTrace; ++y)
        for (int x = 0; x < Geometrie::Largeur; ++x)
            ASSERT_EQ(graph.pixel(x, y), reference.Image().pixel(x, y)) << x << "," << y;
    for (int y = 0; y < Geometrie::Hauteur; ++y)
        for (int x = 0; x < Geometrie::GaucheTrace; ++x)
            ASSERT_EQ(graph.pixel(x, y), reference.Image().pixel(x, y)) << x << "," << y;
    // The plot: navy night, yellow day, the red marker, nothing else.
    for (int y = Geometrie::HautTrace; y < Geometrie::BasTrace; ++y)
        for (int x = Geometrie::GaucheTrace; x < Geometrie::Largeur; ++x) {
            const QRgb p = graph.pixel(x, y);
            ASSERT_TRUE(p == Jaune || p == Marine || p == Rouge) << x << "," << y;
        }
}

// Where two pictures of the same size first differ, for a failure message.
std::string PremiereDifference(const QImage& A, const QImage& B) {
    if (A.size() != B.size()) return "sizes differ";
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y))
                return std::to_string(x) + "," + std::to_string(y) + ": " + Nom(A.pixel(x, y)) +
                       " then " + Nom(B.pixel(x, y));
    return "none";
}

// The desktop switches to a palette of the other kind while the window is
// open (light to dark under Qt's light palette, dark to light under the dark
// schemes), then back. The hints, the arrow and the chart's bottom strip
// follow each way, and coming back gives every pixel as it was.
TEST_F(Palette, FollowsAPaletteSwitchWhileRunning) {
    const QPalette depart = QApplication::palette();
    const QImage ecranDepart = Ecran();
    const bool versSombre = !PaletteSombre();
    // Built from the face as Qt does: white text on a dark face (Adwaita-dark's
    // #323232), black text on a light one.
    const QColor face = versSombre ? QColor(0x32, 0x32, 0x32) : QColor(0xEF, 0xEF, 0xEF);
    ASSERT_TRUE(ChangeLeBureau(f_, [&] { QApplication::setPalette(QPalette(face)); }));
    ASSERT_EQ(f_.palette().color(QPalette::Window), face);

    const QImage ecran = Ecran();
    std::printf("switched to %s:\n", versSombre ? "dark" : "light");
    const std::pair<const char*, QWidget*> suivis[] = {
        {"Label4 (jj/mm/aaaa)", f_.Label4}, {"Label8 (xx.xx°)", f_.Label8}, {"arrow", f_.Image1}};
    for (const auto& [nom, controle] : suivis) {
        const Mesure m = MesureContraste(ecran, controle->geometry());
        EXPECT_EQ(m.Support, face.rgb()) << nom;
        EXPECT_GE(m.Rapport, ContrasteLisible)
            << nom << ": " << Nom(m.Encre) << " on " << Nom(m.Support);
        std::printf("  %-20s %s on %s: %.2f\n", nom, Nom(m.Encre).c_str(), Nom(m.Support).c_str(),
                    m.Rapport);
    }
    // The strip below the plot, in the bitmap and on the screen.
    const QPoint strip(Geometrie::GaucheTrace + 100, Geometrie::BasTrace + 4);
    EXPECT_EQ(Nom(f_.Graph->Canevas().Image().pixel(strip)), Nom(face.rgb()));
    EXPECT_EQ(Nom(ecran.pixel(f_.Graph->geometry().topLeft() + strip)), Nom(face.rgb()));
    if (!versSombre) {
        // Back to the layout's own colours, not to colours mixed from the dark ones.
        for (QLabel* indication : {f_.Label4, f_.Label8})
            EXPECT_EQ(indication->palette().color(QPalette::WindowText).name().toStdString(),
                      "#0000ff");
        const QImage fleche = ImageDePixels(PixelsFleche);
        EXPECT_TRUE(f_.Image1->pixmap().toImage().convertToFormat(fleche.format()) == fleche);
    }

    ASSERT_TRUE(ChangeLeBureau(f_, [&] { QApplication::setPalette(depart); }));
    const QImage ecranRetour = Ecran();
    EXPECT_TRUE(ecranRetour == ecranDepart)
        << "first difference: " << PremiereDifference(ecranDepart, ecranRetour);
}

// The desktop's new colour scheme, which Qt tells from 6.5 on, adapts the
// window again whatever Qt the program was built against: the signal is found
// by its name in the running Qt (app/VersionsQt.h).
TEST_F(Palette, FollowsTheDesktopsColourSchemeSignal) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    EXPECT_TRUE(ChangeLeBureau(f_, [] {
        QMetaObject::invokeMethod(QGuiApplication::styleHints(), "colorSchemeChanged",
                                  Q_ARG(Qt::ColorScheme, Qt::ColorScheme::Dark));
    })) << "the scheme's signal did not adapt the window";
#else
    // Qt 6.4 has no such signal: nothing is connected, and nothing fails.
    QObject recepteur;
    EXPECT_FALSE(SuitSchemeDeCouleurs(&recepteur, "deleteLater()"));
#endif
}

// A desktop font of another face and size leaves the window, which has its
// own face and size, as it was: its texts fit already.
TEST_F(Palette, DesktopFontOfAnotherFaceChangesNothing) {
    const QFont depart = QApplication::font();
    const QFont police = f_.font();
    const QImage ecranDepart = Ecran();
    ASSERT_TRUE(ChangeLeBureau(
        f_, [] { QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 15)); }));
    EXPECT_EQ(f_.font(), police);
    const QImage ecran = Ecran();
    EXPECT_TRUE(ecran == ecranDepart)
        << "first difference: " << PremiereDifference(ecranDepart, ecran);
    QApplication::setFont(depart);
}

// The message box, a real one, is readable too: its text and its button.
TEST_F(Palette, MessageBoxIsReadable) {
    Mesure texte, bouton;
    bool vue = false;
    QTimer::singleShot(0, qApp, [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (boite == nullptr) return;
        vue = true;
        const QImage image = boite->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (const auto* label = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            texte = MesureContraste(image, QRect(label->mapTo(boite, QPoint(0, 0)), label->size()));
        if (const auto* ok = boite->findChild<QPushButton*>())
            bouton = MesureContraste(
                image, QRect(ok->mapTo(boite, QPoint(0, 0)), ok->size()).adjusted(3, 3, -3, -3));
        boite->accept();
    });
    f_.RemplaceBoiteMessage({});
    f_.AfficheMessage(QStringLiteral("Date erronée"));
    ASSERT_TRUE(vue);
    EXPECT_GE(texte.Rapport, ContrasteLisible) << Nom(texte.Encre) << " on " << Nom(texte.Support);
    EXPECT_GE(bouton.Rapport, ContrasteLisible)
        << Nom(bouton.Encre) << " on " << Nom(bouton.Support);
    std::printf("%-24s %s on %s: %.2f\n", "message box text", Nom(texte.Encre).c_str(),
                Nom(texte.Support).c_str(), texte.Rapport);
    std::printf("%-24s %s on %s: %.2f\n", "message box button", Nom(bouton.Encre).c_str(),
                Nom(bouton.Support).c_str(), bouton.Rapport);
}

}  // namespace
}  // namespace solmarin
