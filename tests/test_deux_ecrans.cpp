// Runs on two offscreen screens side by side (ecrans-deux-echelles.json), one
// of one device pixel a point, the other of two.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include "app/TForm1.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

// The window is made before it has a screen of its own; shown on either
// screen, it is fitted to that screen's scale before its first frame: the
// arrow is the rendering of that scale, also on the screen whose scale is
// not the one it was made for.
TEST(DeuxEcrans, ShownOnEitherScreenTheWindowTakesItsScale) {
    const QList<QScreen*> ecrans = QGuiApplication::screens();
    ASSERT_EQ(ecrans.size(), 2) << "run with the two screens of ecrans-deux-echelles.json";
    ASSERT_EQ(ecrans[0]->devicePixelRatio() * ecrans[1]->devicePixelRatio(), 2.0);

    int autreEchelle = 0;
    for (QScreen* ecran : ecrans) {
        TForm1 f;
        const qreal faite = f.Image1->pixmap().devicePixelRatio();
        if (faite != ecran->devicePixelRatio()) ++autreEchelle;
        f.move(ecran->geometry().topLeft() + QPoint(100, 100));
        ASSERT_TRUE(Montre(f));
        ASSERT_EQ(f.windowHandle()->screen(), ecran);
        // Qt 6.8's offscreen windows keep the ratio 1 on either screen: there
        // the window has no other scale to take.
        if (f.windowHandle()->devicePixelRatio() != ecran->devicePixelRatio())
            GTEST_SKIP() << "this Qt's offscreen windows do not take their screen's scale";
        EXPECT_EQ(f.Image1->pixmap().devicePixelRatio(), ecran->devicePixelRatio())
            << ecran->name().toStdString();
        EXPECT_EQ(f.Image1->pixmap().deviceIndependentSize(), QSizeF(27, 24));
    }
    EXPECT_EQ(autreEchelle, 1) << "one screen's scale is not the one the window was made for";
}

}  // namespace
}  // namespace solmarin
