// The contrast maths alone: WCAG's ratio and the readable colour nearest to a
// wanted one, with no window.
#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>

#include "chart/Contraste.h"
#include "chart/LumiereSrgb.h"

namespace solmarin {
namespace {

TEST(RapportContraste, WcagValues) {
    struct Cas {
        const char* Nom;
        QColor Premiere, Seconde;
        double Attendu;
    };
    const Cas cas[] = {
        {"black on white", Qt::black, Qt::white, 21.0},
        {"white on black, either order", Qt::white, Qt::black, 21.0},
        {"a colour on itself", QColor(0x33, 0x66, 0x99), QColor(0x33, 0x66, 0x99), 1.0},
        // #777777 on white is WCAG's usual example of a ratio just under 4.5.
        {"mid grey on white", QColor(0x77, 0x77, 0x77), Qt::white, 4.478},
        {"pure red on white", Qt::red, Qt::white, 3.998},
    };
    for (const Cas& c : cas)
        EXPECT_NEAR(RapportContraste(c.Premiere, c.Seconde), c.Attendu, 0.001) << c.Nom;
}

// The table built with the program holds, bit for bit, what the formula gives
// on this machine: looking it up changes no ratio and no colour.
TEST(LumieresLineaires, EveryChannelValueIsTheFormulasExactly) {
    int differentes = 0;
    for (int c = 0; c < 256; ++c)
        if (LumieresLineaires[c] != LumiereLineaire(c)) {
            ++differentes;
            ADD_FAILURE() << "channel " << c << ": " << LumieresLineaires[c] << " against "
                          << LumiereLineaire(c);
        }
    EXPECT_EQ(differentes, 0);
    // The formula's two pieces and its ends.
    EXPECT_EQ(LumieresLineaires[0], 0.0);
    EXPECT_EQ(LumieresLineaires[10], 10 / 255.0 / 12.92);
    EXPECT_EQ(LumieresLineaires[255], 1.0);
}

TEST(CouleurLisible, KeepsAReadableColourAndMovesTheOthersJustEnough) {
    struct Cas {
        const char* Nom;
        QColor Voulue, Support;
        bool Gardee;  // already readable: kept as it is
    };
    const Cas cas[] = {
        {"dark blue on a light face", QColor(0, 0, 128), QColor(0xef, 0xef, 0xef), true},
        {"dark blue on a dark face", QColor(0, 0, 128), QColor(0x31, 0x36, 0x3b), false},
        {"light yellow on white", QColor(0xff, 0xff, 0x99), Qt::white, false},
    };
    for (const Cas& c : cas) {
        const QColor lisible = CouleurLisible(c.Voulue, c.Support);
        EXPECT_GE(RapportContraste(lisible, c.Support), ContrasteVise) << c.Nom;
        EXPECT_EQ(lisible == c.Voulue, c.Gardee) << c.Nom;
    }
    // On mid grey neither extreme reaches the aim: black, the better one.
    EXPECT_EQ(CouleurLisible(QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80)),
              QColor(Qt::black));
}

// Over a sweep of faces and wanted colours the result always reads, which
// WCAG's extremes make possible on any face (black or white reach 4.58 at worst).
TEST(CouleurLisible, ReadableOnEveryFace) {
    for (int f = 0; f < 256; f += 15)
        for (int v = 0; v < 256; v += 51) {
            const QColor support(f, f, 255 - f), voulue(v, 255 - v, v / 2);
            const QColor lisible = CouleurLisible(voulue, support);
            const double meilleur = std::max(RapportContraste(Qt::white, support),
                                             RapportContraste(Qt::black, support));
            EXPECT_GE(RapportContraste(lisible, support), std::min(ContrasteVise, meilleur))
                << support.name().toStdString() << " " << voulue.name().toStdString();
        }
}

}  // namespace
}  // namespace solmarin
