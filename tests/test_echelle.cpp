// The window on a scaled screen. Runs once per scale (QT_SCALE_FACTOR 1,
// 1.25, 1.5, 1.75, 2 and 3) on an offscreen screen of 1920 x 1080 device
// pixels. The pointer is placed on device pixels, as a windowing system
// reports it, and what the user sees is read back from the window's pixels:
// a fresh paint of the window, or its backing store after partial updates.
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

// Sweeps every device column over a stretch of days during one drag. After
// each move the red marker must stand under the pointer's device pixel, the
// date field must give the day of that marked column, and the columns must
// follow each other as blocks of whole device pixels, none skipped.
TEST_F(Echelle, DragPicksTheDayDrawnUnderThePointer) {
    Calcule(QStringLiteral("45"), QStringLiteral("21/06/2024"));
    ASSERT_TRUE(messages_.empty());

    const QPoint graphe = f().Graph->mapTo(f_.get(), QPoint(0, 0));
    // Noon, where every day of June is daylight and the marker is red.
    const int ligne = static_cast<int>((graphe.y() + 136 + 0.5) * echelle_);
    const int premier = static_cast<int>(std::ceil((graphe.x() + 150) * echelle_));
    const int dernier = static_cast<int>(std::floor((graphe.x() + 162) * echelle_));

    QTest::mousePress(f().windowHandle(), Qt::LeftButton, {}, graphe + QPoint(100, 136));
    int faux = 0;
    int colonnePrecedente = -1, finPrecedente = -1;
    std::string details;
    for (int x = premier; x <= dernier; ++x) {
        BougeSurPixel(x, ligne);
        const QImage ecran = Ecran();
        ASSERT_EQ(ecran.width(), static_cast<int>(std::lround(f().width() * echelle_)));
        // The red run in this row is the marked column as drawn.
        int debut = -1, fin = -1;
        for (int c = 0; c < ecran.width(); ++c) {
            if (ecran.pixel(c, ligne) != Rouge) continue;
            if (debut < 0) debut = c;
            fin = c;
        }
        ASSERT_GE(debut, 0) << "no marker after the move to device column " << x;
        const int colonne = f().JourSel + Geometrie::GaucheTrace;
        const std::string date =
            DateVersTexte(static_cast<double>(SerieDeDate(2024, 1, 1) + f().JourSel));
        EXPECT_EQ(f().edDat->text().toStdString(), date);
        if (x < debut || x > fin) {
            ++faux;
            details += " " + std::to_string(x) + "->" + std::to_string(colonne);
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
    QTest::mouseRelease(f().windowHandle(), Qt::LeftButton, {}, graphe + QPoint(162, 136));
    EXPECT_EQ(faux, 0) << faux << " of " << (dernier - premier + 1)
                       << " device columns picked a day not drawn under the pointer"
                       << " (device column -> picked column):" << details;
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

    const QPoint graphe = f().Graph->mapTo(f_.get(), QPoint(0, 0));
    const QPointF origine = QPointF(graphe) * echelle_;
    const QRect zone(
        QPoint(static_cast<int>(std::ceil(origine.x())), static_cast<int>(std::ceil(origine.y()))),
        QPoint(static_cast<int>(std::floor(origine.x() + Geometrie::Largeur * echelle_)) - 1,
               static_cast<int>(std::floor(origine.y() + Geometrie::Hauteur * echelle_)) - 1));
    const int ligne = static_cast<int>((graphe.y() + 136 + 0.5) * echelle_);
    // The red runs of the noon row, as (first, last) device columns.
    const auto rouges = [&](const QImage& Image) {
        std::vector<std::pair<int, int>> runs;
        for (int c = zone.left(); c <= zone.right(); ++c) {
            if (Image.pixel(c, ligne) != Rouge) continue;
            if (!runs.empty() && runs.back().second == c - 1)
                runs.back().second = c;
            else
                runs.emplace_back(c, c);
        }
        return runs;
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

    const int premier = static_cast<int>(std::ceil((graphe.x() + 125) * echelle_));
    QTest::mousePress(f().windowHandle(), Qt::LeftButton, {}, graphe + QPoint(120, 136));
    for (int x = premier; x < premier + 36; ++x) {
        BougeSurPixel(x, ligne);
        verifie("move to device column " + std::to_string(x), x);
    }
    QTest::mouseRelease(f().windowHandle(), Qt::LeftButton, {}, graphe + QPoint(140, 136));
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
    Calcule(QStringLiteral("66.5"), QStringLiteral("21/06/2024"));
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
// and is moved just enough to lie on it otherwise. The screen is 1920 x 1080
// device pixels, so its size in points shrinks as the scale grows.
TEST_F(Echelle, WindowOpensOnTheScreen) {
    const QRect disponible = f().windowHandle()->screen()->availableGeometry();
    struct Cas {
        qreal Echelle;
        QPoint Position;
    };
    const Cas cas[] = {
        {1.0, {327, 194}}, {1.25, {327, 194}},
        {1.5, {327, 194}}, {1.75, {327, 194}},  // 617 points high: the bottom at 613 still fits
        {2.0, {327, 121}},                      // 540 points high: moved up to end at the bottom
        {3.0, {199, 0}},  // 640 x 360 points: the top left stays on the screen
    };
    const auto it = std::find_if(std::begin(cas), std::end(cas),
                                 [&](const Cas& c) { return c.Echelle == echelle_; });
    ASSERT_NE(it, std::end(cas)) << "no expected position at scale " << echelle_;
    EXPECT_EQ(f().pos(), it->Position)
        << "screen of " << disponible.width() << " x " << disponible.height() << " points";
}

}  // namespace
}  // namespace solmarin
