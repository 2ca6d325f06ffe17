#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chart/Cadre.h"

namespace solmarin {
namespace {

constexpr QRgb Magenta = CouleurBGR(0xFF00FF);
constexpr QRgb FaceFenetre = CouleurBGR(0xC0C0C0);

class Cadre : public ::testing::Test {
  protected:
    void SetUp() override {
        DessineFond(toile_, FaceFenetre);
        DessineCadre(toile_);
    }
    QRgb Pixel(int x, int y) const { return toile_.Image().pixel(x, y) | 0xFF000000u; }

    // Counts the pixels of a region that differ from a colour (glyph pixels).
    int Differents(int x1, int y1, int x2, int y2, QRgb Couleur) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += Pixel(x, y) != Couleur;
        return n;
    }

    Toile toile_;
};

TEST_F(Cadre, PlotAreaCornerAndBottomStrip) {
    EXPECT_EQ(Differents(20, 16, 385, 256, Jaune), 0);
    EXPECT_EQ(Differents(384, 0, 385, 16, Jaune), 0);
    EXPECT_EQ(Differents(20, 256, 385, 264, FaceFenetre), 0);
}

// The white hour numbers are antialiased onto magenta: every pixel of the
// column keeps full red and blue, only green varies with the glyphs.
TEST_F(Cadre, HourColumnIsMagentaWithWhiteNumbers) {
    int glyphes = 0;
    for (int y = 0; y < 264; ++y) {
        for (int x = 0; x < 20; ++x) {
            const QRgb p = Pixel(x, y);
            ASSERT_EQ(qRed(p), 255) << x << "," << y;
            ASSERT_EQ(qBlue(p), 255) << x << "," << y;
            glyphes += p != Magenta;
        }
    }
    EXPECT_GT(glyphes, 100);
    EXPECT_EQ(Differents(0, 0, 20, 8, Magenta), 0);  // nothing above the first label
}

// Hour 0 stands beside the plot's midnight at the top, 24 at the bottom:
// the one-digit labels sit at x 7, the two-digit ones reach x 2.
TEST_F(Cadre, HourNumbersRunDownwardLikeThePlot) {
    EXPECT_GT(Differents(7, 10, 20, 22, Magenta), 0);   // "0" at the top
    EXPECT_EQ(Differents(0, 0, 7, 105, Magenta), 0);    // no two-digit label up there
    EXPECT_GT(Differents(0, 250, 7, 264, Magenta), 0);  // "24" at the bottom
}

TEST_F(Cadre, MonthBandsAndLetters) {
    struct Bande {
        int Gauche, Droite;
        QRgb Couleur;
    };
    const QRgb cyan = CouleurBGR(0xFFFF00), vert = CouleurBGR(0x80FF80);
    const Bande bandes[12] = {{20, 50, cyan},   {50, 78, vert},   {78, 109, cyan},
                              {109, 139, vert}, {139, 170, cyan}, {170, 200, vert},
                              {200, 231, cyan}, {231, 262, vert}, {262, 292, cyan},
                              {292, 323, vert}, {323, 353, cyan}, {353, 384, vert}};
    for (const Bande& b : bandes) {
        SCOPED_TRACE(b.Gauche);
        // Edges in the band colour, a dark letter inside.
        EXPECT_EQ(Differents(b.Gauche, 0, b.Gauche + 2, 16, b.Couleur), 0);
        EXPECT_EQ(Differents(b.Droite - 2, 0, b.Droite, 16, b.Couleur), 0);
        int sombres = 0;
        for (int x = b.Gauche; x < b.Droite; ++x)
            for (int y = 0; y < 16; ++y)
                sombres += qGray(Pixel(x, y)) < 80;
        EXPECT_GT(sombres, 5);
    }
}

// The frame's texts: the month letters and the hours.
QStringList TextesDuCadre() {
    QStringList textes;
    for (const char* lettre : {"J", "F", "M", "A", "S", "O", "N", "D"})
        textes << QString::fromLatin1(lettre);
    for (int h = 0; h <= 24; ++h)
        textes << QString::number(h);
    return textes;
}

// Each text of the frame, and a few kerned pairs of capitals, drawn as Qt
// itself lays out and draws text in the frame's font: the same pixels.
TEST(Toile, TextsAsQtDrawsThem) {
    const QStringList textes =
        QStringList{QStringLiteral("AV"), QStringLiteral("To"), QStringLiteral("WA")} +
        TextesDuCadre();
    const QFont police = PoliceCadre();
    Toile vide;
    vide.RempliRectangle(0, 0, 385, 264, Magenta);
    for (const QString& texte : textes) {
        Toile dessinee = vide, attendue = vide;
        dessinee.DessineTexte(3, 5, texte, police, CouleurBGR(0xFFFFFF));
        QPainter peintre(&attendue.Image());
        peintre.setFont(police);
        peintre.setPen(Qt::white);
        peintre.drawText(QPoint(3, 5 + QFontMetrics(police, &attendue.Image()).ascent()), texte);
        peintre.end();
        EXPECT_NE(dessinee.Image(), vide.Image()) << texte.toStdString();
        EXPECT_EQ(dessinee.Image(), attendue.Image()) << texte.toStdString();
    }
}

// The frame's face is the desktop's own rendering of the window's faces in
// bold at 12 pixels: nothing else set on the font (its hinting, its
// antialiasing, its spacing) changes a pixel of the frame's texts.
TEST(Toile, FrameFaceIsThePlainBoldOfTheWindowsFaces) {
    QFont simple;
    simple.setFamilies(FamillesVoulues());
    simple.setPixelSize(12);
    simple.setBold(true);
    Toile vide;
    vide.RempliRectangle(0, 0, 385, 264, Magenta);
    for (const QString& texte : TextesDuCadre()) {
        Toile cadre = vide, attendue = vide;
        cadre.DessineTexte(3, 5, texte, PoliceCadre(), CouleurBGR(0xFFFFFF));
        attendue.DessineTexte(3, 5, texte, simple, CouleurBGR(0xFFFFFF));
        EXPECT_EQ(cadre.Image(), attendue.Image()) << texte.toStdString();
    }
}

TEST(Toile, VerticalLineRule) {
    struct Cas {
        const char* Nom;
        int y1, y2, Haut, Bas;
        int PremiereRangee, DerniereRangee;  // painted rows, inclusive; -1 for none
    };
    const Cas cas[] = {
        {"downward: start painted, end not", 20, 25, 0, 264, 20, 24},
        {"upward: end not, start painted", 25, 20, 0, 264, 21, 25},
        {"zero length paints nothing", 30, 30, 0, 264, -1, -1},
        {"clipped to the plot rows", 10, 260, 16, 256, 16, 255},
        {"outside the picture", -50, 400, 0, 264, 0, 263},
        {"wholly above the clip", 0, 16, 16, 256, -1, -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Toile t;
        t.RempliRectangle(0, 0, 385, 264, Jaune);
        t.TraceVerticale(100, c.y1, c.y2, Rouge, c.Haut, c.Bas);
        for (int y = 0; y < 264; ++y) {
            const bool peint =
                c.PremiereRangee >= 0 && y >= c.PremiereRangee && y <= c.DerniereRangee;
            ASSERT_EQ(t.Image().pixel(100, y), peint ? Rouge : Jaune) << y;
            ASSERT_EQ(t.Image().pixel(99, y), Jaune);
            ASSERT_EQ(t.Image().pixel(101, y), Jaune);
        }
    }
    // Columns just outside the picture leave it untouched.
    Toile t;
    t.RempliRectangle(0, 0, 385, 264, Jaune);
    const QImage avant = t.Image().copy();
    t.TraceVerticale(385, 0, 264, Rouge);
    t.TraceVerticale(-1, 0, 264, Rouge);
    EXPECT_EQ(t.Image(), avant);
}

// Each drawing call reports the pixels it touched: every pixel it changed
// lies inside the rectangle, which lies inside the picture, and a call that
// changed nothing reports nothing.
TEST(ToileChangements, EachCallReportsThePixelsItTouched) {
    QFont police;
    police.setPixelSize(12);
    police.setBold(true);
    struct Cas {
        const char* Nom;
        std::function<void(Toile&)> Dessin;
        QRect Attendu;       // empty: any rectangle holding the changed pixels
        bool Change = true;  // the call changes pixels
    };
    const std::vector<Cas> cas = {
        {"fill", [](Toile& t) { t.RempliRectangle(20, 16, 385, 256, Rouge); },
         QRect(20, 16, 365, 240)},
        {"fill past the picture", [](Toile& t) { t.RempliRectangle(-5, 250, 400, 300, Rouge); },
         QRect(0, 250, 385, 14)},
        {"reversed fill", [](Toile& t) { t.RempliRectangle(30, 30, 10, 40, Rouge); }, QRect(),
         false},
        {"line down", [](Toile& t) { t.TraceVerticale(100, 20, 60, Rouge); },
         QRect(100, 20, 1, 40)},
        {"line up", [](Toile& t) { t.TraceVerticale(100, 60, 20, Rouge); }, QRect(100, 21, 1, 40)},
        {"line clipped to rows", [](Toile& t) { t.TraceVerticale(50, 0, 264, Rouge, 16, 256); },
         QRect(50, 16, 1, 240)},
        {"empty line", [](Toile& t) { t.TraceVerticale(50, 30, 30, Rouge); }, QRect(), false},
        {"line outside", [](Toile& t) { t.TraceVerticale(385, 20, 60, Rouge); }, QRect(), false},
        {"text",
         [&police](Toile& t) { t.DessineTexte(100, 100, QStringLiteral("Éq"), police, Rouge); },
         QRect()},
        {"text at the corner",
         [&police](Toile& t) { t.DessineTexte(-3, -4, QStringLiteral("W"), police, Rouge); },
         QRect()},
    };
    for (const Cas& c : cas) {
        Toile t;
        std::vector<QRect> rapports;
        t.SuitChangements([&rapports](const QRect& Pixels) { rapports.push_back(Pixels); });
        // Taking the image to write on counts as a change of all of it.
        const QImage avant = t.Image().copy();
        ASSERT_EQ(rapports, std::vector<QRect>{avant.rect()});
        rapports.clear();
        c.Dessin(t);
        const QImage& apres = std::as_const(t).Image();
        QRect changes;
        for (int y = 0; y < apres.height(); ++y)
            for (int x = 0; x < apres.width(); ++x)
                if (apres.pixel(x, y) != avant.pixel(x, y)) changes |= QRect(x, y, 1, 1);
        SCOPED_TRACE(c.Nom);
        if (!c.Change) {
            EXPECT_TRUE(changes.isEmpty());
            EXPECT_TRUE(rapports.empty());
            continue;
        }
        ASSERT_FALSE(changes.isEmpty());
        ASSERT_EQ(rapports.size(), 1u);
        EXPECT_TRUE(rapports[0].contains(changes)) << "changed pixels outside the report";
        EXPECT_TRUE(apres.rect().contains(rapports[0]));
        if (!c.Attendu.isEmpty()) {
            EXPECT_EQ(rapports[0], c.Attendu);
        }
    }
}

}  // namespace
}  // namespace solmarin
