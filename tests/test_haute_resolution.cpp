// Runs with QT_SCREEN_SCALE_FACTORS=2: every logical pixel is a 2 x 2 block of device
// pixels, as on a high-resolution screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <utility>
#include <vector>

#include "app/ImageGraph.h"
#include "app/ImagesNettes.h"
#include "app/TForm1.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

// Not the shared fixture: two of the cases read the window as made, unshown.
class HauteResolution : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCREEN_SCALE_FACTORS=2";
    }
};

// Each chart pixel must appear as a sharp 2 x 2 block of its own colour: any
// smoothing would blend the one-pixel checkerboard and the frame's thin lines.
TEST_F(HauteResolution, ChartPixelsBecomeSharpBlocks) {
    TForm1 f;
    QImage& bitmap = f.Graph->Canevas().Image();
    for (int x = 100; x < 140; ++x)
        for (int y = 40; y < 80; ++y)
            bitmap.setPixel(x, y, (x + y) % 2 ? Marine : Rouge);
    f.Graph->update();

    const QPixmap vue = f.grab();
    EXPECT_EQ(vue.devicePixelRatio(), 2.0);
    EXPECT_EQ(vue.size(), QSize(882, 838));  // the window doubles
    const QImage ecran = vue.toImage();
    const QPoint origine = 2 * f.Graph->mapTo(&f, QPoint(0, 0));
    for (int x = 0; x < bitmap.width(); ++x)
        for (int y = 0; y < bitmap.height(); ++y)
            for (int d = 0; d < 4; ++d)
                ASSERT_EQ(ecran.pixel(origine + QPoint(2 * x + d % 2, 2 * y + d / 2)),
                          bitmap.pixel(x, y))
                    << "chart pixel " << x << "," << y;
}

// The arrow and the icon come from their double-size renderings, not from the
// small pictures blown up.
TEST_F(HauteResolution, PicturesUseTheirDoubleSizeRenderings) {
    TForm1 f;
    const QPixmap fleche = f.Image1->pixmap();
    EXPECT_EQ(fleche.devicePixelRatio(), 2.0);
    EXPECT_EQ(fleche.deviceIndependentSize(), QSizeF(27, 24));
    const QImage fleche2x = ImageDePixels(PixelsFleche2x);
    ASSERT_EQ(fleche2x.size(), QSize(54, 48));
    EXPECT_TRUE(fleche.toImage().convertToFormat(fleche2x.format()) == fleche2x)
        << "the arrow is not its double-size rendering";

    const QPixmap icone = IconeSolmarin().pixmap(QSize(32, 32), 2.0);
    EXPECT_EQ(icone.size(), QSize(64, 64));
    const QImage icone2x = ImageDePixels(PixelsIcone2x);
    EXPECT_TRUE(icone.toImage().convertToFormat(icone2x.format()) == icone2x)
        << "the icon is not its double-size rendering";
}

// The pointer's position, in logical points that may fall between two points,
// comes back as the chart pixel under it.
TEST_F(HauteResolution, DragReportsTheChartPixelUnderThePointer) {
    TForm1 f;
    ASSERT_TRUE(Montre(f));
    std::vector<std::pair<int, int>> recus;
    QObject::connect(f.Graph, &ImageGraph::SourisBouge, f.Graph,
                     [&](Qt::MouseButtons Boutons, Qt::KeyboardModifiers, int x, int y) {
                         if (Boutons & Qt::LeftButton) recus.emplace_back(x, y);
                     });

    QTest::mousePress(f.Graph, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseMove(f.Graph, QPoint(200, 120));
    QTest::mouseRelease(f.Graph, Qt::LeftButton, {}, QPoint(200, 120));
    ASSERT_FALSE(recus.empty());
    EXPECT_EQ(recus.back(), std::make_pair(200, 120));

    // Device pixels 401 and 402 are both in chart column 200.
    struct Cas {
        QPointF Position;
        std::pair<int, int> Pixel;
    };
    const Cas cas[] = {
        {{0.0, 0.0}, {0, 0}},
        {{200.5, 120.5}, {200, 120}},
        {{201.0, 121.0}, {201, 121}},
        {{384.5, 263.5}, {384, 263}},
    };
    for (const Cas& c : cas) {
        recus.clear();
        QMouseEvent deplacement(QEvent::MouseMove, c.Position, f.Graph->mapToGlobal(c.Position),
                                Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.Graph, &deplacement);
        ASSERT_EQ(recus.size(), 1u);
        EXPECT_EQ(recus[0], c.Pixel) << c.Position.x() << "," << c.Position.y();
    }
}

}  // namespace
}  // namespace solmarin
