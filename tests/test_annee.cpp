#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "chart/Annee.h"
#include "chart/Cadre.h"
#include "solar/CalculSoleil.h"
#include "solar/Calendrier.h"
#include "solar/Pi.h"
#include "tests/ColonneUnie.h"

namespace solmarin {
namespace {

constexpr QRgb FaceFenetre = CouleurBGR(0xC0C0C0);

long double Radians(long double Degres) {
    return Degres * kPi / 180.0L;
}

TEST(LigneDuMoment, RowsOfFractions) {
    const std::pair<long double, int> cas[] = {
        {0.0L, 16},       {0.5L, 136},     {1.0L, 256},
        {0.25L, 76},      {1.0L / 32, 24},  // 7.5 rows: the tie goes to the even 8
        {3.0L / 32, 38},                    // 22.5 rows: the tie goes to the even 22
        {-0.0125L, 13},                     // a sunrise before midnight, above the plot
        {1.01L, 258},                       // a sunset after midnight, below it
        {0.175589L, 58},                    // 42.14 rows
        {0.826408L, 214},                   // 198.34 rows
    };
    for (const auto& [f, ligne] : cas)
        EXPECT_EQ(LigneDuMoment(f), ligne) << static_cast<double>(f);
}

// Whatever the value, the row is an int and lies far outside the picture
// when the value is absurd; NaN reads as midnight.
TEST(LigneDuMoment, AbsurdValuesStayInRange) {
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(LigneDuMoment(std::numeric_limits<long double>::quiet_NaN()), 16);
    EXPECT_GT(LigneDuMoment(inf), 1000000);
    EXPECT_LT(LigneDuMoment(-inf), -1000000);
    EXPECT_GT(LigneDuMoment(1e4000L), 1000000);
    EXPECT_LT(LigneDuMoment(-std::numeric_limits<long double>::max()), -1000000);
}

// The table is exactly what one call of the calculator per day gives, in
// any year: leap or common, before the serials' day 0, at either end of the
// calendar.
TEST(CalculeAnnee, SameBitsAsOneCallPerDayInEveryYear) {
    for (long double degres : {45.0L, -67.8L, 74.8L, 0.0L}) {
        TableAnnee annee;
        long double hauteur = 0, azimut = 0, zenith = 0;
        CalculeAnnee(Radians(degres), annee, hauteur, azimut, zenith);
        for (int an : {2024, 2023, 1850, 1, 9999}) {
            const double premier = static_cast<double>(SerieDeDate(an, 1, 1));
            long double h = 0, a = 0, lever = 0, coucher = 0, z = 0;
            int i = 0;
            for (const JourSoleil& jour : annee) {
                CalculSoleil(Radians(degres), 0, 0, 0, premier + i, h, a, lever, coucher, z);
                ASSERT_EQ(jour.Lever, lever)
                    << static_cast<double>(degres) << " " << an << " day " << i;
                ASSERT_EQ(jour.Coucher, coucher)
                    << static_cast<double>(degres) << " " << an << " day " << i;
                ASSERT_EQ(jour.Zenith, z)
                    << static_cast<double>(degres) << " " << an << " day " << i;
                ++i;
            }
            // The other outputs are those of the last day.
            EXPECT_EQ(hauteur, h) << an;
            EXPECT_EQ(azimut, a) << an;
            EXPECT_EQ(zenith, z) << an;
        }
    }
}

// A table day is classified by the calculator's rule on its whole triple:
// sunrise and sunset of a polar kind with another noon are an ordinary day.
TEST(NatureDuJourDe, TableDayFollowsTheCalculatorsRule) {
    struct Cas {
        const char* Nom;
        JourSoleil Jour;
        NatureDuJour Attendue;
    };
    const Cas cas[] = {
        {"polar day", {0.0L, 1.0L, 0.5L}, NatureDuJour::JourPolaire},
        {"polar night", {0.0L, 0.0L, 0.0L}, NatureDuJour::NuitPolaire},
        {"polar day's rise and set, other noon", {0.0L, 1.0L, 0.3L}, NatureDuJour::Ordinaire},
        {"polar night's rise and set, other noon", {0.0L, 0.0L, 0.5L}, NatureDuJour::Ordinaire},
        {"twelve-hour day", {0.25L, 0.75L, 0.5L}, NatureDuJour::Ordinaire},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NatureDuJourDe(c.Jour), c.Attendue) << c.Nom;
}

// A frame as the window paints it, then the year on top.
class TraceAnnee : public ::testing::Test {
  protected:
    void SetUp() override {
        DessineFond(toile_, FaceFenetre);
        DessineCadre(toile_);
        cadre_ = toile_.Image().copy();
    }

    QRgb Pixel(int x, int y) const { return toile_.Image().pixel(x, y); }

    // Checks a run of rows of one column against one colour.
    void Colonne(int x, int y1, int y2, QRgb Couleur) const {
        ASSERT_TRUE(ColonneUnie(toile_.Image(), x, y1, y2, Couleur));
    }

    // Nothing outside the plot area differs from the bare frame.
    void CadreIntact() const {
        for (int y = 0; y < Geometrie::Hauteur; ++y)
            for (int x = 0; x < Geometrie::Largeur; ++x) {
                if (x < 20 || y < 16 || y >= 256) {
                    ASSERT_EQ(Pixel(x, y), cadre_.pixel(x, y)) << "x " << x << ", y " << y;
                }
            }
    }

    Toile toile_;
    QImage cadre_;
};

TEST_F(TraceAnnee, ColumnsOfEveryKindOfDay) {
    TableAnnee annee;
    annee.fill({0.25L, 0.75L});
    annee[1] = {0.0L, 1.0L};            // polar day
    annee[2] = {0.0L, 0.0L};            // polar night
    annee[3] = {-0.0125L, 0.5L};        // sunrise before midnight (row 13)
    annee[4] = {0.5L, 1.01L};           // sunset after midnight (row 258)
    annee[5] = {0.75L, 0.25L};          // sunset before sunrise: both nights overlap
    annee[6] = {1.0L / 32, 3.0L / 32};  // rows 24 and 38
    DessineAnnee(toile_, annee, 0);

    // The marked day: night, then red from sunrise to the row before sunset.
    Colonne(20, 16, 76, Marine);
    Colonne(20, 76, 196, Rouge);
    Colonne(20, 196, 256, Marine);
    Colonne(21, 16, 256, Jaune);
    Colonne(22, 16, 256, Marine);
    Colonne(23, 16, 17, Marine);  // the morning line from row 16 upward keeps only row 16
    Colonne(23, 17, 136, Jaune);
    Colonne(23, 136, 256, Marine);
    Colonne(24, 16, 136, Marine);
    Colonne(24, 136, 256, Jaune);  // the evening line from 258 up to 256 paints nothing
    Colonne(25, 16, 256, Marine);
    Colonne(26, 16, 24, Marine);
    Colonne(26, 24, 38, Jaune);
    Colonne(26, 38, 256, Marine);
    Colonne(384, 16, 76, Marine);
    Colonne(384, 76, 196, Jaune);
    Colonne(384, 196, 256, Marine);
    CadreIntact();
}

TEST_F(TraceAnnee, MarkerOnPolarDays) {
    TableAnnee annee;
    annee.fill({0.0L, 1.0L});
    DessineAnnee(toile_, annee, 10);
    Colonne(30, 16, 256, Rouge);
    Colonne(29, 16, 256, Jaune);

    annee.fill({0.0L, 0.0L});
    DessineAnnee(toile_, annee, 10);
    Colonne(30, 16, 256, Marine);  // no day part: no red at all
    CadreIntact();
}

// A marker on a sunrise before midnight starts above the plot; only its part
// inside the plot is painted. Erasing it in yellow gives the day back.
TEST_F(TraceAnnee, MarkerClippedAndErased) {
    TableAnnee annee;
    annee.fill({0.25L, 0.75L});
    annee[100] = {-0.0125L, 1.01L};
    DessineAnnee(toile_, annee, 100);
    Colonne(120, 16, 256, Rouge);
    CadreIntact();

    DessineMarqueur(toile_, annee, 100, Jaune);
    Colonne(120, 16, 256, Jaune);
    CadreIntact();

    // Indices outside the table draw nothing.
    const QImage avant = toile_.Image().copy();
    DessineMarqueur(toile_, annee, -1, Rouge);
    DessineMarqueur(toile_, annee, JoursAnnee, Rouge);
    EXPECT_EQ(toile_.Image(), avant);
}

// Index 365 is column 385, one past the picture: 31 December of a leap year
// is marked nowhere.
TEST_F(TraceAnnee, LastDayOfALeapYearHasNoVisibleMarker) {
    TableAnnee annee;
    long double h, a, z;
    CalculeAnnee(Radians(45), annee, h, a, z);
    DessineAnnee(toile_, annee, 365);
    const QImage& image = toile_.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixel(x, y), Rouge) << x << "," << y;
    CadreIntact();
}

// Close to the start or end of a polar day or night, a sunrise can fall
// before midnight or a sunset after it. The band row and the bottom strip
// must keep the frame, also with the marker on such a day.
TEST_F(TraceAnnee, NothingOutsideThePlotNearPolarDays) {
    struct Cas {
        long double Degres;
        int Jour;  // the marked day
        int LigneLever, LigneCoucher;
    };
    const Cas cas[] = {
        {74.8L, 119, 16, 255},    // 29 April: sunrise just before midnight, still row 16
        {-81.51L, 286, 14, 253},  // 13 October: sunrise two rows above the plot
        {-82.24L, 62, 19, 257},   // 3 March: sunset a row below it
    };
    for (const Cas& c : cas) {
        SetUp();
        TableAnnee annee;
        long double h, a, z;
        CalculeAnnee(Radians(c.Degres), annee, h, a, z);
        const JourSoleil& jour = annee[static_cast<size_t>(c.Jour)];
        ASSERT_EQ(LigneDuMoment(jour.Lever), c.LigneLever) << static_cast<double>(c.Degres);
        ASSERT_EQ(LigneDuMoment(jour.Coucher), c.LigneCoucher) << static_cast<double>(c.Degres);
        DessineAnnee(toile_, annee, c.Jour);
        CadreIntact();
        const int x = 20 + c.Jour;
        const int debut = std::max(c.LigneLever, 16), fin = std::min(c.LigneCoucher, 256);
        Colonne(x, 16, debut, Marine);
        Colonne(x, debut, fin, Rouge);
        Colonne(x, fin, 256, Marine);
    }
}

}  // namespace
}  // namespace solmarin
