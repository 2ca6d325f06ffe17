/*
 * Checks how decimal text becomes a long double, how degrees become bounded radians and slider
 * positions, and how fractions of a day become the displayed times. Cases sit in tables, and a
 * failure message carries the input or the case's name. Most comparisons are exact, so an expected
 * value must be computed in long double, with the same operations in the same order as the tested
 * function. The case run under a French locale changes state shared by the whole process and has
 * to put it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "solar/Latitude.h"
#include "solar/LitReel.h"
#include "solar/TexteHeure.h"

namespace solmarin {
namespace {

// The exact comparisons below hold only if the tested functions use this same long double π; one
// rounded to double differs in its last bits.
constexpr long double kPi = std::numbers::pi_v<long double>;

// Valeur is compared bit for bit, so fractions need the L suffix: 0.1 and 0.1L are different
// numbers.
struct CasReel {
    std::string Texte;
    long double Valeur;
};

// Short texts read as the nearest long double, the same as the compiler's
// own reading of the literal.
TEST(LitReel, AcceptedTexts) {
    // Trimming covers control characters as well as spaces, at both ends. Digits may be absent on
    // one side of the point, as in "45." and ".5".
    const CasReel cas[] = {
        {"45", 45.0L},
        {" 45.5 ", 45.5L},
        {"\t\n45.5\r\x01", 45.5L},
        {"4.55e1", 45.5L},
        {"455E-1", 45.5L},
        {"+45", 45.0L},
        {"-0.5", -0.5L},
        {"45.", 45.0L},
        {".5", 0.5L},
        {"-.5e+1", -5.0L},
        {"0.1", 0.1L},
        {"123.456", 123.456L},
        {"89.9999", 89.9999L},
        {"0000000000000000000000000000000045", 45.0L},
        {"1e-5000", 0.0L},                  // below the smallest long double: zero
        {"0e999999999999999999999", 0.0L},  // zero stays zero whatever the exponent
        {"1e27", 1e27L},
    };
    for (const CasReel& c : cas) {
        // No row expects 12345, so a reading that returns true without writing its result still
        // fails.
        long double v = 12345.0L;
        EXPECT_TRUE(LitReel(c.Texte, v)) << '"' << c.Texte << '"';
        EXPECT_EQ(v, c.Valeur) << '"' << c.Texte << '"';
    }
}

TEST(LitReel, RefusedTextsLeaveTheValue) {
    // A mantissa or an exponent without digits is refused, as are the hexadecimal, inf and nan
    // forms that strtold would take. The no-break space stands in a literal of its own because a
    // hex escape takes every hex digit after it: joined to "45", \xA0 would become \xA045.
    const std::string cas[] = {
        "",
        "   ",
        "45,5",
        "45.5,",
        ",",
        ".",
        "-",
        "+.",
        "1e",
        "e5",
        "1e+",
        "1.2.3",
        "4 5",
        "45a",
        "--45",
        "0x10",
        "$2D",
        "inf",
        "nan",
        "45e2.5",
        "1e5000",   // beyond the largest long double
        "-1e5000",  // likewise, negative
        "\xC2\xA0"
        "45",  // a no-break space is not trimmed
    };
    for (const std::string& t : cas) {
        long double v = 12345.0L;
        EXPECT_FALSE(LitReel(t, v)) << '"' << t << '"';
        EXPECT_EQ(v, 12345.0L) << '"' << t << '"';
    }
}

// The limit counts the trimmed text only.
TEST(LitReel, LengthLimit) {
    long double v = 0;
    // 253 zeros and two digits make 255 characters, the longest text accepted. One more zero is
    // refused although the value would still be 45, while 300 spaces on each side cost nothing.
    const std::string longueur255 = std::string(253, '0') + "45";
    EXPECT_TRUE(LitReel(longueur255, v));
    EXPECT_EQ(v, 45.0L);
    EXPECT_FALSE(LitReel("0" + longueur255, v));
    EXPECT_TRUE(LitReel(std::string(300, ' ') + "45" + std::string(300, ' '), v));
    EXPECT_EQ(v, 45.0L);
}

// Many digits can bring a huge exponent back into range, and the other way.
TEST(LitReel, LongDigitsWithHugeExponents) {
    long double v = 0;
    // 10^240 × 10^-4950 = 10^-4710. Taken alone, 10^-4950 is below the smallest normal long
    // double, about 3.4e-4932, and would lose digits before the mantissa could bring it back.
    ASSERT_TRUE(LitReel("1" + std::string(240, '0') + "e-4950", v));
    EXPECT_NEAR(static_cast<double>(std::log10(v)), -4710.0, 1e-9);
    // The 1 is the 201st decimal, so the value is 10^-201 × 10^4900 = 10^4699. The logarithm is
    // taken before the cast because the value itself is beyond double.
    ASSERT_TRUE(LitReel("0." + std::string(200, '0') + "1e4900", v));
    EXPECT_NEAR(static_cast<double>(std::log10(v)), 4699.0, 1e-9);
}

// The reading never follows the C library's locale, whose decimal separator
// is "," in French.
TEST(LitReel, SameUnderAFrenchLocale) {
    // Copied into a string because a later setlocale call may overwrite the text this pointer
    // refers to.
    const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale changes nothing, so leaving the test here needs no restoring.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"), nullptr)
        << "the fr_FR.UTF-8 locale is missing: run scripts/deps.sh";
    long double v = 0;
    EXPECT_TRUE(LitReel("45.5", v));
    EXPECT_EQ(v, 45.5L);
    EXPECT_FALSE(LitReel("45,5", v));
    EXPECT_EQ(TexteDemiDegres(91), "45.5");
    EXPECT_EQ(TexteHeure(0.7654321L), "18:22:13");
    // The checks above are EXPECT so that this line is reached; a failing ASSERT would return with
    // the French locale still set.
    std::setlocale(LC_NUMERIC, avant.c_str());
}

TEST(LitLatitude, RangeAndFormat) {
    struct Cas {
        std::string Texte;
        LectureLatitude Resultat;
    };
    // Both ends of ±90 are accepted. A number that reads but lies outside gives HorsLimites, as
    // long as its product with π stays finite; otherwise the answer is FormatInvalide.
    const Cas cas[] = {
        {"90", LectureLatitude::Acceptee},
        {"-90", LectureLatitude::Acceptee},
        {"90.0001", LectureLatitude::HorsLimites},
        {"-90.5", LectureLatitude::HorsLimites},
        {"1e4000", LectureLatitude::HorsLimites},
        {"1e4932", LectureLatitude::FormatInvalide},  // finite, but × π overflows
        {"1e5000", LectureLatitude::FormatInvalide},
        {"45,5", LectureLatitude::FormatInvalide},
        {"", LectureLatitude::FormatInvalide},
    };
    for (const Cas& c : cas) {
        // 7 is beyond π/2, so it cannot be mistaken for a latitude in radians.
        long double r = 7.0L;
        EXPECT_EQ(LitLatitude(c.Texte, r), c.Resultat) << '"' << c.Texte << '"';
        if (c.Resultat != LectureLatitude::Acceptee) {
            EXPECT_EQ(r, 7.0L) << '"' << c.Texte << '"';
        }
    }
}

// Degrees × π ÷ 180 with the product first: ±90 land exactly on ±π/2.
TEST(LitLatitude, DegreesToRadians) {
    long double r = 0;
    ASSERT_EQ(LitLatitude("90", r), LectureLatitude::Acceptee);
    EXPECT_EQ(r, kPi / 2.0L);
    ASSERT_EQ(LitLatitude("-90", r), LectureLatitude::Acceptee);
    EXPECT_EQ(r, -kPi / 2.0L);
    ASSERT_EQ(LitLatitude("4.55e1", r), LectureLatitude::Acceptee);
    // volatile makes the product and the division happen at run time, instead of being folded by
    // the compiler.
    volatile long double degres = 45.5L;
    EXPECT_EQ(r, degres * kPi / 180.0L);
}

TEST(LimiteAuxPoles, KeepsAMarginFromEachPole) {
    // The margin of 0.00001 radian is about 0.000573°, which puts the bound at 89.999427°. The
    // bound itself comes back unchanged, so limiting twice is the same as limiting once.
    const long double borne = kPi / 2.0L - 0.00001L;
    EXPECT_EQ(LimiteAuxPoles(kPi / 2.0L), borne);
    EXPECT_EQ(LimiteAuxPoles(-kPi / 2.0L), -borne);
    EXPECT_EQ(LimiteAuxPoles(borne), borne);
    EXPECT_EQ(LimiteAuxPoles(-borne), -borne);
    EXPECT_EQ(LimiteAuxPoles(1.0L), 1.0L);
    EXPECT_NEAR(static_cast<double>(borne * 180.0L / kPi), 89.999427, 1e-6);
}

TEST(Curseur, PositionOfWholeDegrees) {
    // A position is twice the degrees, held within ±180: 91 gives 182, then 180. Doubling
    // 1500000000 gives 3000000000, which in 32 bits would wrap to a negative number and land on
    // the wrong end.
    const std::pair<int32_t, int> cas[] = {
        {45, 90},
        {0, 0},
        {-45, -90},
        {90, 180},
        {91, 180},
        {-91, -180},
        {1500000000, 180},  // doubled beyond 32 bits, still the top
        {std::numeric_limits<int32_t>::min(), -180},
    };
    for (const auto& [degres, position] : cas)
        EXPECT_EQ(PositionDeDegres(degres), position) << degres;
}

TEST(Curseur, TextOfHalfDegrees) {
    // -1 is the delicate row: -1 / 2 is 0 in integers, which has no sign, so the minus must come
    // from the position itself.
    const std::pair<int32_t, std::string> cas[] = {
        {90, "45"},    {91, "45.5"}, {-1, "-0.5"}, {1, "0.5"}, {0, "0"},
        {-180, "-90"}, {180, "90"},  {-3, "-1.5"}, {-2, "-1"},
    };
    for (const auto& [position, texte] : cas)
        EXPECT_EQ(TexteDemiDegres(position), texte) << position;
}

TEST(TexteHeure, Examples) {
    // 0.7654321 × 86400 is 66133.33 seconds, hence 18:22:13. Seconds are cut, yet a quarter
    // millisecond short of a day reads 24:00:00 and not 23:59:59, which fits a rounding to the
    // millisecond before the cut. Exactly 1 has no fraction left and reads 00:00:00.
    const std::pair<long double, std::string> cas[] = {
        {0.25L, "06:00:00"},
        {0.5L, "12:00:00"},
        {0.2L, "04:48:00"},
        {0.7654321L, "18:22:13"},
        {-0.005L, "00:07:12"},  // only the fraction's size counts
        {1.01L, "00:14:24"},    // a whole day is dropped
        {0.99999999999L, "24:00:00"},
        {(6 * 3600 + 59.9L) / 86400, "06:00:59"},  // seconds truncated, not rounded
        {0.0L, "00:00:00"},
        {1.0L, "00:00:00"},
        {1.0L - 1.0L / 86400000 / 4, "24:00:00"},  // a quarter millisecond short of a day
        {1.0L + 1.0L / 86400000 / 4, "00:00:00"},
        {-0.75L, "18:00:00"},
    };
    for (const auto& [v, texte] : cas)
        EXPECT_EQ(TexteHeure(v), texte) << static_cast<double>(v);
}

TEST(TexteHeure, ValuesWithoutAFractionReadMidnight) {
    // Finite long doubles this large are whole numbers, so nothing remains once whole days are
    // dropped; infinities and NaN must give the same text.
    const long double cas[] = {
        1e300L,
        -1e300L,
        1e4000L,  // beyond double
        std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN(),
        std::numeric_limits<long double>::max(),
    };
    for (long double v : cas)
        EXPECT_EQ(TexteHeure(v), "00:00:00") << static_cast<double>(v);
}

// Only the exact triples give the polar words; the day length is the
// difference taken before any rounding.
TEST(TextesDesResultats, PolarTriplesAndOrdinaryDays) {
    struct Cas {
        const char* Nom;
        long double Lever, Zenith, Coucher;
        TextesDuJour Attendu;
    };
    // In the last row the length is 0.99 + 0.005 = 0.995 day, or 23:52:48, whereas subtracting the
    // displayed times would give 23:38:24. One representable step past 1 is enough to lose the
    // polar words, and the full day then reads 00:00:00.
    const Cas cas[] = {
        {"polar day", 0.0L, 0.5L, 1.0L, {"Minuit", "Midi", "Minuit", "Jour permanent", true}},
        {"polar night", 0.0L, 0.0L, 0.0L, {"", "", "", "Nuit permanente", true}},
        {"sunrise at midnight, noon elsewhere",
         0.0L,
         0.25L,
         1.0L,
         {"00:00:00", "06:00:00", "00:00:00", "00:00:00", false}},
        {"sunset just past midnight",
         0.0L,
         0.5L,
         std::nextafter(1.0L, 2.0L),
         {"00:00:00", "12:00:00", "00:00:00", "00:00:00", false}},
        {"half a day", 0.25L, 0.5L, 0.75L, {"06:00:00", "12:00:00", "18:00:00", "12:00:00", false}},
        {"sunrise before midnight",
         -0.005L,
         0.5L,
         0.99L,
         {"00:07:12", "12:00:00", "23:45:36", "23:52:48", false}},
    };
    for (const Cas& c : cas) {
        const TextesDuJour t = TextesDesResultats(c.Lever, c.Zenith, c.Coucher);
        EXPECT_EQ(t.Lever, c.Attendu.Lever) << c.Nom;
        EXPECT_EQ(t.Zenith, c.Attendu.Zenith) << c.Nom;
        EXPECT_EQ(t.Coucher, c.Attendu.Coucher) << c.Nom;
        EXPECT_EQ(t.DureeJour, c.Attendu.DureeJour) << c.Nom;
        EXPECT_EQ(t.Polaire, c.Attendu.Polaire) << c.Nom;
    }
}

}  // namespace
}  // namespace solmarin
