/*
 * Checks the solar calculation against worked values, exact polar results, invariants over a sweep
 * of latitudes and days, and a separately evaluated reference. Most tests go through one helper
 * that takes a latitude and a date serial and gathers the five output references into a single
 * value, which is then compared by tolerance, by exact equality or bit by bit. The choice matters:
 * published figures are good to six decimals, polar results must be exact because the
 * classification depends on it, and precomputed halves must not change a single bit. Angles are in
 * radians; sunrise, noon and sunset are fractions of a day, so 0.5 is 12:00.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <ostream>
#include <vector>

#include "solar/CalculSoleil.h"
#include "solar/Calendrier.h"
#include "solar/DateTexte.h"
#include "solar/Pi.h"
#include "tests/CalculSoleilReference.h"

namespace solmarin {
namespace {

// NaN can mark "no expectation" because no computed result equals it. It has to be detected with
// std::isnan, since comparing it with == is false even against itself.
constexpr long double kNonDonne = std::numeric_limits<long double>::quiet_NaN();
// The latitude bound the window applies.
constexpr long double kLatitudeLimite = kPi / 2.0L - 0.00001L;

// Fractional arguments need the L suffix: 67.8 without it would be rounded to double before the
// conversion and give a slightly different latitude.
long double Degres(long double d) {
    return d * kPi / 180.0L;
}

// EXPECT_NEAR compares doubles: the values are rounded to double on purpose.
double EnDouble(long double v) {
    return static_cast<double>(v);
}

// Gives midnight of the day as a serial. A time of day is added as a fraction, so Date(2024, 6,
// 21) + 0.5 is noon.
double Date(int64_t An, int Mois, int Jour) {
    return static_cast<double>(SerieDeDate(An, Mois, Jour));
}

// The members have no initial values, so an object is readable only after the calculation has
// written all five.
struct Sorties {
    long double Hauteur, Azimut, Lever, Coucher, Zenith;

    // Keeps the three values that the day's classification reads; elevation and azimuth play no
    // part in it.
    JourSoleil Jour() const { return {.Lever = Lever, .Coucher = Coucher, .Zenith = Zenith}; }
};

// The argument order differs from CalculSoleil: the date comes second so that longitude and
// offsets can default to zero. Elevation and azimuth are for the moment in DateJour, so a whole
// serial gives them at midnight.
Sorties Calcule(long double Latitude, double DateJour, long double Longitude = 0.0L,
                long double DecalageHoraire = 0.0L, long double HeureEte = 0.0L) {
    Sorties s;
    CalculSoleil(Latitude, Longitude, DecalageHoraire, HeureEte, DateJour, s.Hauteur, s.Azimut,
                 s.Lever, s.Coucher, s.Zenith);
    return s;
}

// The 80-bit format fills the first 10 bytes; the rest of the object is padding.
static_assert(std::numeric_limits<long double>::digits == 64);
// Stricter than ==: 0.0 and -0.0 differ here, while two NaNs with the same bits match.
bool MemesBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// Compares member by member, because a memcmp of the whole struct would also read the padding
// inside each long double.
bool MemesBits(const Sorties& a, const Sorties& b) {
    return MemesBits(a.Hauteur, b.Hauteur) && MemesBits(a.Azimut, b.Azimut) &&
           MemesBits(a.Lever, b.Lever) && MemesBits(a.Coucher, b.Coucher) &&
           MemesBits(a.Zenith, b.Zenith);
}

std::ostream& operator<<(std::ostream& os, const Sorties& s) {
    // A 64-bit mantissa needs 21 significant digits for two different values to print differently;
    // with fewer, a one-bit mismatch could show two identical lines.
    return os << std::setprecision(21) << "{Hauteur " << s.Hauteur << ", Azimut " << s.Azimut
              << ", Lever " << s.Lever << ", Coucher " << s.Coucher << ", Zenith " << s.Zenith
              << "}";
}

// Published examples, to six decimals; a value left at kNonDonne is not checked.
struct Exemple {
    const char* Nom;
    long double Latitude;
    double DateJour;
    long double Longitude = 0.0L, DecalageHoraire = 0.0L;
    long double Lever = kNonDonne, Zenith = kNonDonne, Coucher = kNonDonne;
    long double Hauteur = kNonDonne, Azimut = kNonDonne, DureeJour = kNonDonne;
};

TEST(CalculSoleil, MatchesWorkedExamples) {
    // Worked example for the zone case: sunrise at 45 N is 0.175589. One hour ahead adds 1/24 =
    // 0.041667, and 2 degrees east takes off 2/360 = 0.005556, which gives 0.211700.
    const Exemple cas[] = {
        {.Nom = "45 N at midsummer midnight: sun below the north horizon",
         .Latitude = Degres(45),
         .DateJour = Date(2024, 6, 21),
         .Lever = 0.175589L,
         .Zenith = 0.500999L,
         .Coucher = 0.826408L,
         .Hauteur = -0.376023L,
         .Azimut = 6.276998L},
        {.Nom = "45 N at midwinter",
         .Latitude = Degres(45),
         .DateJour = Date(2024, 12, 21),
         .Lever = 0.316034L,
         .Zenith = 0.498654L,
         .Coucher = 0.681274L},
        {.Nom = "45 N at midsummer noon: the time of day also moves the day count",
         .Latitude = Degres(45),
         .DateJour = Date(2024, 6, 21) + 0.5,
         .Lever = 0.175661L,
         .Zenith = 0.501075L,
         .Hauteur = 1.194735L,
         .Azimut = 3.124727L},
        {.Nom = "2 E in a zone one hour ahead: east is negative, offsets add",
         .Latitude = Degres(45),
         .DateJour = Date(2024, 6, 21),
         .Longitude = -0.034906585L,
         .DecalageHoraire = -1.0L,
         .Lever = 0.211700L,
         .Zenith = 0.537110L,
         .Coucher = 0.862520L},
        {.Nom = "equator at the equinox: day longer than half by the horizon refraction",
         .Latitude = 0.0L,
         .DateJour = Date(2024, 3, 20),
         .Zenith = 0.505564L,
         .DureeJour = 0.504628L},
        {.Nom = "80 N polar day: elevation still computed",
         .Latitude = Degres(80),
         .DateJour = Date(2024, 6, 21),
         .Hauteur = 0.234832L},
        {.Nom = "67.8 S in January: sunset after the next midnight",
         .Latitude = Degres(-67.8L),
         .DateJour = Date(2024, 1, 15),
         .Coucher = 1.001899L},
        {.Nom = "74.8 N in April: sunrise before the day's midnight",
         .Latitude = Degres(74.8L),
         .DateJour = Date(2024, 4, 29),
         .Lever = -0.000264L},
    };
    const auto verifie = [](const char* quoi, long double obtenu, long double attendu) {
        // Tests the expected value, not the obtained one: a NaN coming out of the calculation
        // still fails wherever a figure is given. The tolerance of 1e-6 day is about 0.09 second.
        if (!std::isnan(attendu)) {
            EXPECT_NEAR(EnDouble(obtenu), EnDouble(attendu), 1e-6) << quoi;
        }
    };
    for (const Exemple& c : cas) {
        SCOPED_TRACE(c.Nom);
        const Sorties s = Calcule(c.Latitude, c.DateJour, c.Longitude, c.DecalageHoraire);
        verifie("Lever", s.Lever, c.Lever);
        verifie("Zenith", s.Zenith, c.Zenith);
        verifie("Coucher", s.Coucher, c.Coucher);
        verifie("Hauteur", s.Hauteur, c.Hauteur);
        verifie("Azimut", s.Azimut, c.Azimut);
        // The day length is not an output of its own; it is checked as sunset minus sunrise.
        verifie("Coucher - Lever", s.Coucher - s.Lever, c.DureeJour);
    }
}

struct CasPolaire {
    const char* Nom;
    long double Latitude;
    double DateJour;
    // True expects the triple 0, 1, 0.5 for sunrise, sunset and noon; false expects three zeros.
    bool JourPolaire;
};

TEST(CalculSoleil, PolarDaysAndNightsGiveExactSentinels) {
    const CasPolaire cas[] = {
        {"80 N at midsummer", Degres(80), Date(2024, 6, 21), true},
        {"80 N at midwinter", Degres(80), Date(2024, 12, 21), false},
        {"latitude bound at the equinox", kLatitudeLimite, Date(2024, 3, 20), true},
        {"latitude bound at midsummer", kLatitudeLimite, Date(2024, 6, 21), true},
        {"latitude bound at midwinter", kLatitudeLimite, Date(2024, 12, 21), false},
        {"southern bound at midsummer", -kLatitudeLimite, Date(2024, 6, 21), false},
    };
    for (const CasPolaire& c : cas) {
        SCOPED_TRACE(c.Nom);
        const Sorties s = Calcule(c.Latitude, c.DateJour);
        // Exact equality is intended: 0, 0.5 and 1 are representable without rounding, and
        // NatureDuJourDe recognises nothing but the exact triples.
        EXPECT_EQ(s.Lever, 0.0L);
        EXPECT_EQ(s.Coucher, c.JourPolaire ? 1.0L : 0.0L);
        EXPECT_EQ(s.Zenith, c.JourPolaire ? 0.5L : 0.0L);
        // Elevation and azimuth come from the formulas on these days too.
        EXPECT_TRUE(std::isfinite(s.Hauteur));
        EXPECT_GE(s.Azimut, 0.0L);
        EXPECT_LT(s.Azimut, 2.0L * kPi);
    }
}

struct PaireDeDates {
    const char* Nom;
    double A, B;
};

// Only the days since 1 January count, not the calendar date or the year.
TEST(CalculSoleil, SameDayCountGivesSameResults) {
    // Both dates of a pair have the same number of days since 1 January: 31 + 28 = 59 for 29
    // February 2024 as for 1 March 2023, and 171 for 21 June in the common years 1850 and 2023.
    const PaireDeDates memes[] = {
        {"leap day 2024 and 1 March 2023 (day 59)", Date(2024, 2, 29), Date(2023, 3, 1)},
        {"before day 0 of the serials", Date(1850, 6, 21), Date(2023, 6, 21)},
    };
    for (long double degres : {-60.0L, 0.0L, 45.0L, 75.0L}) {
        for (const PaireDeDates& p : memes) {
            SCOPED_TRACE(::testing::Message() << p.Nom << " at " << degres);
            const Sorties a = Calcule(Degres(degres), p.A);
            const Sorties b = Calcule(Degres(degres), p.B);
            EXPECT_TRUE(MemesBits(a, b)) << a << "\n" << b;
        }
        // Day 60 of a leap year is one step further on.
        const Sorties m23 = Calcule(Degres(degres), Date(2023, 3, 1));
        const Sorties m24 = Calcule(Degres(degres), Date(2024, 3, 1));
        // Guards against the opposite mistake: the same calendar date is day 59 in 2023 and day 60
        // in 2024, so the results must differ.
        EXPECT_NE(m23.Zenith, m24.Zenith) << degres;
        EXPECT_NE(m23.Hauteur, m24.Hauteur) << degres;
    }
}

// A serial's day is its whole part toward zero, the day its date text shows;
// before 1899 the fraction then counts back from that day's midnight.
TEST(CalculSoleil, NegativeSerialsBelongToTheDayOfTheirText) {
    const double nouvelAn1850 = Date(1850, 1, 1);
    // Subtracting from a negative whole serial leaves its whole part unchanged when truncated
    // toward zero: -100 - 0.25 is -100.25, still day -100.
    const double avant = nouvelAn1850 - 0.25;
    // Confirms the premise first; if the text showed another day, the comparison below would mean
    // nothing.
    ASSERT_EQ(DateVersTexte(avant), "01/01/1850");
    const long double pas =
        AnneeFractionnaire(Date(2024, 1, 1) + 0.25) - AnneeFractionnaire(Date(2024, 1, 1));
    // The operands are in this order because the earlier moment is expected to have the smaller
    // value: the difference must be plus a quarter-day step, the same size as the one measured in
    // 2024.
    EXPECT_NEAR(EnDouble(AnneeFractionnaire(nouvelAn1850) - AnneeFractionnaire(avant)),
                EnDouble(pas), 1e-15);
}

// What lets a year plot keep one set of day halves for every year.
TEST(CalculSoleil, DayHalvesOfWholeDaysDependOnlyOnTheDayCount) {
    using J = JourPrecalcule;
    // Pointers to members let one loop compare each listed field and stop at the first mismatch. A
    // field added to JourPrecalcule is covered only once it is listed here.
    constexpr long double J::*kChamps[] = {
        &J::Longitude,         &J::EquationDuTemps,     &J::DecalageMinutes,
        &J::SinusDeclinaison,  &J::CosinusDeclinaison,  &J::TangenteDeclinaison,
        &J::SinusAngleHoraire, &J::CosinusAngleHoraire,
    };
    // 2024 is a leap year, so its days 0 to 365 provide a counterpart for the longest year in the
    // list.
    const double debut2024 = Date(2024, 1, 1);
    for (int64_t an : {1600, 1852, 1900, 2000, 2023, 9996, 9999}) {
        const double debut = Date(an, 1, 1);
        // The length comes from two consecutive 1 Januaries, so for 9999 the serial of 1 January
        // 10000 is needed.
        const int nombre = static_cast<int>(Date(an + 1, 1, 1) - debut);
        for (int i = 0; i < nombre; ++i) {
            const J a(0.0L, 0.0L, 0.0L, debut2024 + i);
            const J b(0.0L, 0.0L, 0.0L, debut + i);
            for (auto champ : kChamps) {
                ASSERT_TRUE(MemesBits(a.*champ, b.*champ)) << an << " day " << i;
            }
        }
    }
}

// 31 December of a leap year is day 365: a whole turn past 1 January.
TEST(CalculSoleil, LeapYearEndComesBackToItsStart) {
    for (long double degres : {-60.0L, 0.0L, 45.0L, 65.0L}) {
        SCOPED_TRACE(degres);
        const Sorties debut = Calcule(Degres(degres), Date(2024, 1, 1));
        const Sorties fin = Calcule(Degres(degres), Date(2024, 12, 31));
        EXPECT_NEAR(EnDouble(fin.Hauteur), EnDouble(debut.Hauteur), 1e-15);
        // The tolerance is barely more than one step of a double between 4 and 8 (about 8.9e-16),
        // so the azimuths may differ by last-digit rounding but no more.
        EXPECT_NEAR(EnDouble(fin.Azimut), EnDouble(debut.Azimut), 1e-15);
        EXPECT_NEAR(EnDouble(fin.Lever), EnDouble(debut.Lever), 1e-15);
        EXPECT_NEAR(EnDouble(fin.Coucher), EnDouble(debut.Coucher), 1e-15);
        EXPECT_NEAR(EnDouble(fin.Zenith), EnDouble(debut.Zenith), 1e-15);
    }
}

// Only the exact triples are polar; a hair away from one is an ordinary day.
// Negative zero equals zero, so it does not make a day ordinary.
TEST(NatureDuJourDe, ExactTriplesOnly) {
    struct Cas {
        const char* Nom;
        // Filled by position in the table: sunrise, sunset, noon.
        JourSoleil Jour;
        NatureDuJour Attendue;
    };
    // The smallest positive long double. Rounded to double it would become 0 and the triple would
    // look polar, so the classification has to compare in long double.
    const long double unPeuPlus = std::nextafter(0.0L, 1.0L);
    const Cas cas[] = {
        {"polar day", {0.0L, 1.0L, 0.5L}, NatureDuJour::JourPolaire},
        {"polar night", {0.0L, 0.0L, 0.0L}, NatureDuJour::NuitPolaire},
        {"polar day, negative zero", {-0.0L, 1.0L, 0.5L}, NatureDuJour::JourPolaire},
        {"polar night, negative zeros", {-0.0L, -0.0L, -0.0L}, NatureDuJour::NuitPolaire},
        {"sunrise a hair after midnight", {unPeuPlus, 1.0L, 0.5L}, NatureDuJour::Ordinaire},
        {"sunset a hair before midnight",
         {0.0L, std::nextafter(1.0L, 0.0L), 0.5L},
         NatureDuJour::Ordinaire},
        {"noon a hair after midnight", {0.0L, 0.0L, unPeuPlus}, NatureDuJour::Ordinaire},
        {"the polar day's values in another order", {0.0L, 0.5L, 1.0L}, NatureDuJour::Ordinaire},
        {"half a day", {0.25L, 0.75L, 0.5L}, NatureDuJour::Ordinaire},
        {"not a number", {kNonDonne, 1.0L, 0.5L}, NatureDuJour::Ordinaire},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NatureDuJourDe(c.Jour), c.Attendue) << c.Nom;
    // The calculator writes the same triples that the classification reads.
    const Sorties jour = Calcule(Degres(80), Date(2024, 6, 21));
    const Sorties nuit = Calcule(Degres(80), Date(2024, 12, 21));
    EXPECT_EQ(NatureDuJourDe(jour.Jour()), NatureDuJour::JourPolaire);
    EXPECT_EQ(NatureDuJourDe(nuit.Jour()), NatureDuJour::NuitPolaire);
}

// For every latitude and day: a sentinel triple, or sunrise before noon before
// sunset with noon halfway; elevation and azimuth within their ranges.
TEST(CalculSoleil, SweepOfLatitudesAndDaysGivesConsistentResults) {
    const double debut = Date(2024, 1, 1);
    int joursPolaires = 0, nuitsPolaires = 0;
    // Thousandths of a degree: 1800 latitudes from -89.999 to 89.901. The odd start keeps the
    // sweep off the exact pole and equator, and -89.999 is still just inside the latitude bound.
    for (int i = -89999; i <= 89999; i += 100) {
        const long double latitude = Degres(i / 1000.0L);
        for (int jour = 0; jour < 366; ++jour) {
            const Sorties s = Calcule(latitude, debut + jour);
            const NatureDuJour nature = NatureDuJourDe(s.Jour());
            const bool jourPolaire = nature == NatureDuJour::JourPolaire;
            const bool nuitPolaire = nature == NatureDuJour::NuitPolaire;
            joursPolaires += jourPolaire;
            nuitsPolaires += nuitPolaire;
            // Sentinel days are left out because a polar night, with three zeros, cannot satisfy
            // the strict order.
            if (!jourPolaire && !nuitPolaire) {
                ASSERT_LT(s.Lever, s.Zenith) << i << " " << jour;
                ASSERT_LT(s.Zenith, s.Coucher) << i << " " << jour;
                // Compared in long double rather than with EXPECT_NEAR, which would round both
                // sides to double first.
                ASSERT_LE(std::fabs((s.Lever + s.Coucher) / 2.0L - s.Zenith), 1e-15L)
                    << i << " " << jour;
            }
            ASSERT_GE(s.Hauteur, -kPi / 2.0L) << i << " " << jour;
            ASSERT_LE(s.Hauteur, kPi / 2.0L) << i << " " << jour;
            ASSERT_GE(s.Azimut, 0.0L) << i << " " << jour;
            // The upper end is excluded: a full turn must come out as 0, not 2 pi.
            ASSERT_LT(s.Azimut, 2.0L * kPi) << i << " " << jour;
        }
    }
    // Both kinds of sentinel days are met, so the ordered branch is not all there is.
    EXPECT_GT(joursPolaires, 0);
    EXPECT_GT(nuitsPolaires, 0);
}

// Kept halves (a latitude for a year, a year's days for many latitudes) must
// give the bits of the formulas evaluated call by call.
TEST(CalculSoleil, PrecomputedHalvesGiveThePlainFormulasBits) {
    struct Decalages {
        long double Longitude, DecalageHoraire, HeureEte;
        // Fraction of a day added to each whole serial, so 0.37 is 08:52:48.
        double Heure;
    };
    const Decalages decalages[] = {
        {0.0L, 0.0L, 0.0L, 0.0},
        {-0.034906585L, -1.0L, -1.0L, 0.37},
        {2.5L, 5.5L, 0.0L, 0.999},
    };
    // With the loop's 90 values from -88.7 to 89.3 degrees and the four near the polar circles and
    // beyond, 97 latitudes are tried.
    std::vector<long double> latitudes = {kLatitudeLimite, -kLatitudeLimite, 0.0L};
    for (int d = -89; d <= 89; d += 2)
        latitudes.push_back(Degres(d + 0.3L));
    for (long double degres : {66.5L, 67.8L, -67.8L, 74.8L})
        latitudes.push_back(Degres(degres));

    for (int64_t an : {1850, 2023, 2024}) {
        const int64_t premier = SerieDeDate(an, 1, 1);
        const int64_t nombre = SerieDeDate(an + 1, 1, 1) - premier;
        for (const Decalages& o : decalages) {
            std::vector<double> dates;
            std::vector<JourPrecalcule> jours;
            for (int64_t i = 0; i < nombre; ++i) {
                // In 1850 the serials are negative, so adding a fraction moves the whole part to
                // the next day: -100 + 0.37 is -99.63, day -99. The three calculations receive the
                // same double, so the comparison holds there too.
                dates.push_back(static_cast<double>(premier + i) + o.Heure);
                // Built from the stored date, so that dates[i] and jours[i] describe the same
                // moment.
                jours.emplace_back(o.Longitude, o.DecalageHoraire, o.HeureEte, dates.back());
            }
            for (long double latitude : latitudes) {
                // Built once per latitude and reused for the whole year, while the days built
                // above are reused for every latitude, so both kinds of reuse are exercised
                // together.
                const LatitudePrecalculee precalculee(latitude);
                for (size_t i = 0; i < jours.size(); ++i) {
                    Sorties plain, simple, moities;
                    CalculSoleilReference(latitude, o.Longitude, o.DecalageHoraire, o.HeureEte,
                                          dates[i], plain.Hauteur, plain.Azimut, plain.Lever,
                                          plain.Coucher, plain.Zenith);
                    CalculSoleil(latitude, o.Longitude, o.DecalageHoraire, o.HeureEte, dates[i],
                                 simple.Hauteur, simple.Azimut, simple.Lever, simple.Coucher,
                                 simple.Zenith);
                    CalculSoleil(precalculee, jours[i], moities.Hauteur, moities.Azimut,
                                 moities.Lever, moities.Coucher, moities.Zenith);
                    // Both variants are compared with the reference, which also makes them equal
                    // to each other. Stopping at the first mismatch avoids flooding the output, as
                    // there are over 300,000 combinations.
                    ASSERT_TRUE(MemesBits(simple, plain) && MemesBits(moities, plain))
                        << "date " << dates[i] << " latitude " << latitude << "\nplain   " << plain
                        << "\nsimple  " << simple << "\nhalves  " << moities;
                }
            }
        }
    }
}

}  // namespace
}  // namespace solmarin
