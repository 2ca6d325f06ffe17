// The window as it is made, before and without showing it: not the shared
// fixture, whose window is open and active.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <clocale>
#include <memory>
#include <vector>

#include "app/ImageGraph.h"
#include "app/TForm1.h"
#include "chart/Cadre.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

TEST(Fenetre, LayoutOfEveryControl) {
    TForm1 f;
    EXPECT_EQ(f.windowTitle(), "Solmarin");
    EXPECT_EQ(f.size(), QSize(441, 419));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());  // not resizable
    EXPECT_EQ(f.font().pixelSize(), 12);

    struct Place {
        QWidget* Controle;
        QRect Rectangle;
    };
    const Place places[] = {
        {f.Label1, {53, 16, 53, 16}},   {f.Label2, {224, 115, 84, 16}},
        {f.Label3, {61, 48, 34, 16}},   {f.edLat, {114, 16, 82, 25}},
        {f.edDJ, {344, 112, 82, 25}},   {f.edDat, {114, 48, 82, 25}},
        {f.Label5, {224, 20, 86, 16}},  {f.Label6, {222, 52, 91, 16}},
        {f.Label7, {222, 84, 101, 16}}, {f.edLS, {344, 16, 82, 25}},
        {f.edZS, {344, 48, 82, 25}},    {f.edCS, {344, 80, 82, 25}},
        {f.Calculer, {41, 88, 78, 30}}, {f.Graph, {41, 144, 385, 264}},
        {f.Label4, {46, 62, 69, 16}},   {f.Label8, {59, 30, 40, 16}},
        {f.CurLat, {-24, 48, 48, 360}}, {f.Image1, {16, 25, 32, 26}},
    };
    // Children are created, and so stacked, in the stored order.
    const QObjectList enfants = f.children();
    qsizetype precedent = -1;
    for (const Place& p : places) {
        EXPECT_EQ(p.Controle->geometry(), p.Rectangle) << p.Controle->metaObject()->className();
        const qsizetype rang = enfants.indexOf(p.Controle);
        EXPECT_GT(rang, precedent);
        precedent = rang;
    }

    // Every label is readable whole in its fixed place.
    for (QLabel* l :
         {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6, f.Label7, f.Label8})
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width())
            << l->text().toStdString();
    EXPECT_EQ(f.Label1->text(), "Latitude :");
    EXPECT_EQ(f.Label2->text(), "Durée du jour :");
    EXPECT_EQ(f.Label3->text(), "Date :");
    EXPECT_EQ(f.Label4->text(), "(jj/mm/aaaa)");
    EXPECT_EQ(f.Label5->text(), "Lever du soleil :");
    EXPECT_EQ(f.Label6->text(), "Zénith du soleil :");
    EXPECT_EQ(f.Label7->text(), "Coucher du soleil :");
    EXPECT_EQ(f.Label8->text(), "(xx.xx°)");
    EXPECT_EQ(f.Label4->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(f.Label8->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(f.Calculer->text(), "Calculer");
    EXPECT_TRUE(f.Calculer->icon().isNull());

    for (QLineEdit* e : {f.edDJ, f.edLS, f.edZS, f.edCS})
        EXPECT_EQ(e->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_FALSE(f.edLat->isReadOnly());
    EXPECT_FALSE(f.edDat->isReadOnly());
    EXPECT_FALSE(f.edDJ->isReadOnly());
    EXPECT_TRUE(f.edLS->isReadOnly());
    EXPECT_TRUE(f.edZS->isReadOnly());
    EXPECT_TRUE(f.edCS->isReadOnly());

    EXPECT_EQ(f.CurLat->orientation(), Qt::Vertical);
    EXPECT_EQ(f.CurLat->minimum(), -180);
    EXPECT_EQ(f.CurLat->maximum(), 180);
    EXPECT_FALSE(f.CurLat->invertedAppearance());  // maximum at the top
    EXPECT_EQ(f.CurLat->tickPosition(), QSlider::TicksLeft);
    EXPECT_EQ(f.CurLat->tickInterval(), 1020);
    EXPECT_EQ(f.CurLat->pageStep(), 1);

    const QPixmap fleche = f.Image1->pixmap();
    EXPECT_EQ(fleche.size(), QSize(27, 24));
    EXPECT_TRUE(fleche.hasAlphaChannel());
}

TEST(Fenetre, TabOrder) {
    TForm1 f;
    const std::vector<QWidget*> attendu = {f.edLat, f.edDJ, f.edDat,    f.edLS,
                                           f.edZS,  f.edCS, f.Calculer, f.CurLat};
    // The widgets that Tab visits, in the order it visits them.
    std::vector<QWidget*> ordre;
    QWidget* w = f.edLat;
    do {
        if (w->focusPolicy() & Qt::TabFocus) ordre.push_back(w);
        w = w->nextInFocusChain();
    } while (w != f.edLat && ordre.size() < 50);
    EXPECT_EQ(ordre, attendu);
}

TEST(Fenetre, StartUpState) {
    const QDate avant = QDate::currentDate();
    TForm1 f;
    const QDate apres = QDate::currentDate();
    const QString aujourdhui = f.edDat->text();
    EXPECT_TRUE(aujourdhui == avant.toString("dd/MM/yyyy") ||
                aujourdhui == apres.toString("dd/MM/yyyy"))
        << aujourdhui.toStdString();
    for (QLineEdit* e : {f.edLat, f.edDJ, f.edLS, f.edZS, f.edCS})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(f.CurLat->value(), 0);
    EXPECT_EQ(f.GaucheDJ, 344);
    EXPECT_EQ(f.Latitude, 0);
    EXPECT_EQ(f.DateCalc, 0);

    // The chart exists, its plot area is plain yellow and its strip is the
    // window's face colour.
    ASSERT_TRUE(f.Graph->ACanevas());
    const QImage& image = f.Graph->Canevas().Image();
    EXPECT_EQ(image.size(), QSize(385, 264));
    const QRgb face = f.palette().color(QPalette::Window).rgb();
    for (int x = 20; x < 385; ++x) {
        for (int y = 16; y < 256; ++y)
            ASSERT_EQ(image.pixel(x, y), Jaune) << x << "," << y;
        for (int y = 256; y < 264; ++y)
            ASSERT_EQ(image.pixel(x, y), face) << x << "," << y;
    }
}

// Under a French locale the C library's decimal separator is ","; the window
// sets "." while it is open and puts "," back when it closes.
TEST(Fenetre, DecimalSeparatorSavedAndRestored) {
    const LocaleFrancaise francaise;
    ASSERT_TRUE(francaise.Active()) << LocaleFrancaise::Manque;
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    {
        TForm1 f;
        EXPECT_EQ(f.SepDecimal, ',');
        EXPECT_EQ(*std::localeconv()->decimal_point, '.');
        f.show();
        EXPECT_TRUE(f.close());
        EXPECT_EQ(*std::localeconv()->decimal_point, ',');
    }
}

// A window destroyed without being closed, shown or not, leaves the process's
// LC_NUMERIC as it found it.
TEST(Fenetre, DestroyedWithoutClosingRestoresTheSeparator) {
    const LocaleFrancaise francaise;
    ASSERT_TRUE(francaise.Active()) << LocaleFrancaise::Manque;
    const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
    for (const bool montree : {false, true}) {
        {
            TForm1 f;
            if (montree) f.show();
            ASSERT_EQ(*std::localeconv()->decimal_point, '.');
        }
        EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), avant) << montree;
        EXPECT_EQ(*std::localeconv()->decimal_point, ',') << montree;
    }
}

// The chart's letters and numbers are in the window's face, whatever the
// desktop's default face: set here to another one, as where fontconfig's
// "sans-serif" is not Liberation Sans (a monospaced face on a system with
// the Liberation fonts alone).
TEST(Fenetre, ChartFrameTakesTheWindowsFace) {
    const QFont depart = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 15));
    {
        TForm1 f;
        const QFont cadre = PoliceCadre();
        EXPECT_EQ(cadre.families(), f.font().families());
        EXPECT_EQ(QFontInfo(cadre).family(), QFontInfo(f.font()).family());
        EXPECT_NE(QFontInfo(cadre).family(), QFontInfo(QApplication::font()).family());
        EXPECT_EQ(cadre.pixelSize(), 12);
        EXPECT_TRUE(QFontInfo(cadre).bold());
    }
    QApplication::setFont(depart);
}

}  // namespace
}  // namespace solmarin
