// The window on a scaled screen. Runs once per scale that a desktop may set
// (every factor from 1 to 3 by 0.05, and the thirds), given for the screen by
// name in QT_SCREEN_SCALE_FACTORS as KDE gives it, on an offscreen screen of
// 1920 x 1080 device pixels. The pointer is placed on device pixels, as X11
// and Wayland report them, and what the user sees is read back from the
// window's pixels: a fresh paint of the window, or its backing store after
// partial updates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ImageGraph.h"
#include "app/TForm1.h"
#include "chart/Toile.h"
#include "solar/Calendrier.h"
#include "solar/DateTexte.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

// The runs of red device columns in row Ligne of Image, from Gauche to Droite,
// as (first, last) device columns.
std::vector<std::pair<int, int>> Rouges(const QImage& Image, int Ligne, int Gauche, int Droite) {
    std::vector<std::pair<int, int>> runs;
    for (int c = Gauche; c <= Droite; ++c) {
        if (Image.pixel(c, Ligne) != Rouge) continue;
        if (!runs.empty() && runs.back().second == c - 1)
            runs.back().second = c;
        else
            runs.emplace_back(c, c);
    }
    return runs;
}

class Echelle : public FenetreEnTest {
  protected:
    void SetUp() override {
        FenetreEnTest::SetUp();
        if (HasFatalFailure()) return;
        echelle_ = f_->windowHandle()->devicePixelRatio();
    }

    // What the window shows now, in device pixels, painted as for the screen.
    QImage Ecran() {
        QCoreApplication::processEvents();
        return f().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // What the window's backing store holds now: the pixels that the partial
    // updates since the first paint left, from which the screen is flushed.
    QImage Magasin() {
        QCoreApplication::processEvents();
        QPaintDevice* surface = f().backingStore()->paintDevice();
        if (surface->devType() != QInternal::Image) return {};
        return static_cast<QImage*>(surface)->convertToFormat(QImage::Format_RGB32);
    }

    // Sends a move with the left button held to the pointer's device pixel
    // (x, y) of the window, as the windowing system reports it: a whole device
    // pixel, which is a fraction of a point on a scaled screen.
    void BougeSurPixel(int x, int y) {
        QWindow* fenetre = f().windowHandle();
        const QPointF local(x / echelle_, y / echelle_);
        qt_handleMouseEvent(fenetre, local, fenetre->mapToGlobal(local), Qt::LeftButton,
                            Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, 0);
    }

    qreal echelle_ = 1;
};

// How a windowing system reports a pointer that lies on device pixel x of the
// window, in points of the window.
struct Livraison {
    std::string Nom;
    std::function<qreal(int, qreal)> Position;
};

// X11 reports whole device pixels of the window, which Qt divides by the ratio.
// A Wayland compositor (wlroots) puts the surface's corner at X points of the
// output on the output's whole device pixels, rounded half up, and reports the
// pointer's place on the surface in 1/256 of a point, truncated (sway 1.10)
// or to the nearest (sway 1.12); X = 0 to 3 give the corner's rounding
// several fractions at every ratio. With the corner rounded up by half a
// device pixel, the nearest 1/256 can put the pointer a hair past the half.
std::vector<Livraison> Livraisons() {
    const auto wayland = [](int Coin, bool Arrondi) {
        return Livraison{
            "Wayland, surface at " + std::to_string(Coin) + " points, wl_fixed " +
                (Arrondi ? "rounded" : "truncated"),
            [Coin, Arrondi](int x, qreal s) {
                const qreal surface = (x + std::floor(Coin * s + 0.5)) / s - Coin;
                return (Arrondi ? std::nearbyint(surface * 256) : std::trunc(surface * 256)) / 256;
            }};
    };
    return {{"X11", [](int x, qreal s) { return x / s; }},
            wayland(0, false),
            wayland(1, false),
            wayland(2, false),
            wayland(3, false),
            wayland(0, true),
            wayland(1, true),
            wayland(2, true),
            wayland(3, true)};
}

// Sweeps every device column over a stretch of days during one drag, once
// for each way a windowing system reports the pointer. After each move the
// backing store must show one red marker, under the pointer's device pixel,
// the date field must give the day of that marker, and the markers must
// follow each other as blocks of whole device pixels, none skipped; after
// the drag the backing store must equal a whole paint of the window.
TEST_F(Echelle, DragPicksTheDayDrawnUnderThePointer) {
    Calcule(f(), QStringLiteral("45"), QStringLiteral("21/06/2024"));
    ASSERT_TRUE(messages_.empty());
    ASSERT_FALSE(Magasin().isNull()) << "the backing store is not an image";

    QWindow* fenetre = f().windowHandle();
    const QPoint graph = f().Graph->mapTo(f_.get(), QPoint(0, 0));
    // Noon, where every day of April is daylight and the marker is red.
    const int ligne = static_cast<int>((graph.y() + 136 + 0.5) * echelle_);
    const int premier = static_cast<int>(std::ceil((graph.x() + 125) * echelle_));
    const int dernier = static_cast<int>(std::floor((graph.x() + 137) * echelle_));
    const int gauche = static_cast<int>(std::ceil(graph.x() * echelle_));
    const int droite =
        static_cast<int>(std::floor((graph.x() + Geometrie::Largeur) * echelle_)) - 1;
    const QRect zone(
        QPoint(gauche, static_cast<int>(std::ceil(graph.y() * echelle_))),
        QPoint(droite,
               static_cast<int>(std::floor((graph.y() + Geometrie::Hauteur) * echelle_)) - 1));

    for (const Livraison& livraison : Livraisons()) {
        SCOPED_TRACE(livraison.Nom);
        QTest::mousePress(fenetre, Qt::LeftButton, {}, graph + QPoint(100, 136));
        int faux = 0;
        int colonnePrecedente = -1, finPrecedente = -1;
        std::string details;
        for (int x = premier; x <= dernier; ++x) {
            const QPointF local(livraison.Position(x, echelle_),
                                livraison.Position(ligne, echelle_));
            qt_handleMouseEvent(fenetre, local, fenetre->mapToGlobal(local), Qt::LeftButton,
                                Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, 0);
            const QImage magasin = Magasin();
            const auto runs = Rouges(magasin, ligne, gauche, droite);
            ASSERT_EQ(runs.size(), 1u) << "red marks after the move to device column " << x;
            const auto [debut, fin] = runs[0];
            const int colonne = f().JourSel + Geometrie::GaucheTrace;
            const std::string date =
                DateVersTexte(static_cast<double>(SerieDeDate(2024, 1, 1) + f().JourSel));
            ASSERT_EQ(f().edDat->text().toStdString(), date);
            if (x < debut || x > fin) {
                ++faux;
                details += " " + std::to_string(x) + "->" + std::to_string(debut) + "-" +
                           std::to_string(fin);
            }
            // Every chart column is a block of floor(s) or ceil(s) device pixels.
            const int largeur = fin - debut + 1;
            EXPECT_TRUE(largeur == static_cast<int>(std::floor(echelle_)) ||
                        largeur == static_cast<int>(std::ceil(echelle_)))
                << "column " << colonne << " is " << largeur << " device pixels wide";
            if (colonne != colonnePrecedente) {
                if (colonnePrecedente >= 0) {
                    EXPECT_EQ(colonne, colonnePrecedente + 1) << "a day was skipped at " << x;
                    EXPECT_EQ(debut, finPrecedente + 1) << "a device column was skipped at " << x;
                }
                colonnePrecedente = colonne;
            }
            finPrecedente = fin;
        }
        QTest::mouseRelease(fenetre, Qt::LeftButton, {}, graph + QPoint(137, 136));
        EXPECT_EQ(faux, 0) << faux << " of " << (dernier - premier + 1)
                           << " device columns picked a day not drawn under the pointer"
                           << " (device column -> marker's device columns):" << details;
        EXPECT_TRUE(Magasin().copy(zone) == Ecran().copy(zone))
            << "after the drag the backing store differs from a whole paint";
    }
}

// Reads the backing store, not a fresh paint, after each move of a drag over
// more than 30 device columns and after a run of → and ← keys: only the old
// and the new marker's columns were repainted, yet the chart must look as a
// whole paint draws it, with one marker, under the pointer's device column
// during the drag, for the day written in the date field.
TEST_F(Echelle, PartialUpdatesLeaveTheChartAsAWholePaint) {
    f().edDat->setText(QStringLiteral("21/06/2024"));
    f().edLat->setText(QStringLiteral("48.85"));
    QTest::mouseClick(f().Calculer, Qt::LeftButton);
    ASSERT_TRUE(messages_.empty());
    ASSERT_FALSE(Magasin().isNull()) << "the backing store is not an image";

    const QPoint graph = f().Graph->mapTo(f_.get(), QPoint(0, 0));
    const QPointF origine = QPointF(graph) * echelle_;
    const QRect zone(
        QPoint(static_cast<int>(std::ceil(origine.x())), static_cast<int>(std::ceil(origine.y()))),
        QPoint(static_cast<int>(std::floor(origine.x() + Geometrie::Largeur * echelle_)) - 1,
               static_cast<int>(std::floor(origine.y() + Geometrie::Hauteur * echelle_)) - 1));
    const int ligne = static_cast<int>((graph.y() + 136 + 0.5) * echelle_);
    // The red runs of the noon row.
    const auto rouges = [&](const QImage& Image) {
        return Rouges(Image, ligne, zone.left(), zone.right());
    };
    std::string fautes;
    const auto verifie = [&](const std::string& Pas, int Pointeur) {
        const QImage magasin = Magasin();
        const QImage entier = Ecran();
        const auto runs = rouges(magasin);
        const std::string date =
            DateVersTexte(static_cast<double>(SerieDeDate(2024, 1, 1) + f().JourSel));
        std::string faute;
        if (magasin.copy(zone) != entier.copy(zone)) faute += " differs from a whole paint;";
        if (runs.size() != 1) faute += " " + std::to_string(runs.size()) + " red marks;";
        if (runs != rouges(entier)) faute += " marker not where a whole paint draws it;";
        if (Pointeur >= 0 &&
            (runs.size() != 1 || Pointeur < runs[0].first || Pointeur > runs[0].second))
            faute += " no marker under the pointer;";
        if (f().edDat->text().toStdString() != date) faute += " date field not the marked day;";
        if (!faute.empty()) fautes += "\n  " + Pas + ":" + faute;
    };

    const int premier = static_cast<int>(std::ceil((graph.x() + 125) * echelle_));
    QTest::mousePress(f().windowHandle(), Qt::LeftButton, {}, graph + QPoint(120, 136));
    for (int x = premier; x < premier + 36; ++x) {
        BougeSurPixel(x, ligne);
        verifie("move to device column " + std::to_string(x), x);
    }
    QTest::mouseRelease(f().windowHandle(), Qt::LeftButton, {}, graph + QPoint(140, 136));
    for (const auto& [touche, fois] : {std::pair{Qt::Key_Right, 12}, std::pair{Qt::Key_Left, 5}})
        for (int i = 0; i < fois; ++i) {
            QTest::keyClick(f().Graph, touche);
            verifie(touche == Qt::Key_Right ? "key Right" : "key Left", -1);
        }
    EXPECT_TRUE(fautes.empty()) << "after partial updates:" << fautes;
}

// Every device pixel of the chart shows the colour of a chart pixel that it
// covers: no blending, whatever the scale.
TEST_F(Echelle, ChartStaysSharp) {
    // Many short rows near the polar circle.
    Calcule(f(), QStringLiteral("66.5"), QStringLiteral("21/06/2024"));
    const QImage& bitmap = f().Graph->Canevas().Image();
    const QImage ecran = Ecran();
    const QPointF origine = QPointF(f().Graph->mapTo(f_.get(), QPoint(0, 0))) * echelle_;
    const int x0 = static_cast<int>(std::ceil(origine.x()));
    const int y0 = static_cast<int>(std::ceil(origine.y()));
    const int x1 = static_cast<int>(std::floor(origine.x() + bitmap.width() * echelle_));
    const int y1 = static_cast<int>(std::floor(origine.y() + bitmap.height() * echelle_));
    int melanges = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Chart pixels that the device pixel overlaps.
            const int gx = static_cast<int>((x - origine.x()) / echelle_);
            const int gy = static_cast<int>((y - origine.y()) / echelle_);
            const int hx = std::min(bitmap.width() - 1,
                                    static_cast<int>((x + 1 - origine.x()) / echelle_ - 1e-9));
            const int hy = std::min(bitmap.height() - 1,
                                    static_cast<int>((y + 1 - origine.y()) / echelle_ - 1e-9));
            const QRgb vu = ecran.pixel(x, y);
            bool trouve = false;
            for (int a = gx; a <= hx && !trouve; ++a)
                for (int b = gy; b <= hy && !trouve; ++b)
                    trouve = bitmap.pixel(a, b) == vu;
            if (!trouve && ++melanges <= 5)
                ADD_FAILURE() << "device pixel " << x << "," << y << " shows "
                              << QColor(vu).name().toStdString()
                              << ", no chart pixel under it has that colour";
        }
    EXPECT_EQ(melanges, 0);
}

// The window opens at (327, 194) when it fits on the screen's available area,
// and is moved just enough to lie on it otherwise, in device pixels as the
// screen shows it: the screen is 1920 x 1080 device pixels, so its size in
// points shrinks as the scale grows.
TEST_F(Echelle, WindowOpensOnTheScreen) {
    const QRect disponible = f().windowHandle()->screen()->availableGeometry();
    ASSERT_EQ(disponible.topLeft(), QPoint(0, 0));
    // In device pixels: the corner as Qt rounds it, the backing store's size.
    const QRect natif(f().pos() * echelle_, Magasin().size());
    const auto tient = [&](qreal Debut, qreal Longueur, qreal Ecran) {
        return std::floor(Debut * echelle_ + 0.5) + std::floor(Longueur * echelle_ + 0.5) <= Ecran;
    };
    const QPoint voulue(327, 194);
    for (const bool horizontal : {true, false}) {
        const int position = horizontal ? f().x() : f().y();
        const int cible = horizontal ? voulue.x() : voulue.y();
        const int longueur = horizontal ? f().width() : f().height();
        const int debutNatif = horizontal ? natif.left() : natif.top();
        const int finNatif = horizontal ? natif.right() + 1 : natif.bottom() + 1;
        const int ecran = horizontal ? 1920 : 1080;
        SCOPED_TRACE(horizontal ? "across" : "down");
        if (tient(cible, longueur, ecran)) {
            EXPECT_EQ(position, cible);
        } else if (longueur * echelle_ <= ecran) {
            // Moved towards the start, to end on the screen, by a point more
            // than it takes at most: the screen's size in points is rounded.
            EXPECT_LT(position, cible);
            EXPECT_GE(debutNatif, 0);
            EXPECT_LE(finNatif, ecran) << "the window ends past the screen";
            EXPECT_FALSE(tient(position + 2, longueur, ecran)) << "moved further than needed";
        } else {
            // Larger than the screen: its start stays on it.
            EXPECT_EQ(position, 0);
        }
    }
}

}  // namespace
}  // namespace solmarin
