// Reading of the latitude field's decimal numbers: what is accepted, what is
// refused, and that no locale takes part.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "solar/Latitude.h"
#include "solar/LitReel.h"
#include "solar/TexteHeure.h"
#include "tests/LocaleFrancaise.h"

namespace solmarin {
namespace {

struct CasReel {
    std::string Texte;
    long double Valeur;
};

// Short texts read as the nearest long double, the same as the compiler's
// own reading of the literal.
TEST(LitReel, AcceptedTexts) {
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
        long double v = 12345.0L;
        EXPECT_TRUE(LitReel(c.Texte, v)) << '"' << c.Texte << '"';
        EXPECT_EQ(v, c.Valeur) << '"' << c.Texte << '"';
    }
}

TEST(LitReel, RefusedTextsLeaveTheValue) {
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
        "1e5000",                        // beyond the largest long double
        "-1e5000",                       // likewise, negative
        std::string("\xC2\xA0") + "45",  // a no-break space is not trimmed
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
    ASSERT_TRUE(LitReel("1" + std::string(240, '0') + "e-4950", v));
    EXPECT_NEAR(static_cast<double>(std::log10(v)), -4710.0, 1e-9);
    ASSERT_TRUE(LitReel("0." + std::string(200, '0') + "1e4900", v));
    EXPECT_NEAR(static_cast<double>(std::log10(v)), 4699.0, 1e-9);
}

// The reading never follows the C library's locale, whose decimal separator
// is "," in French.
TEST(LitReel, SameUnderAFrenchLocale) {
    const LocaleFrancaise francaise;
    ASSERT_TRUE(francaise.Active()) << LocaleFrancaise::Manque;
    long double v = 0;
    EXPECT_TRUE(LitReel("45.5", v));
    EXPECT_EQ(v, 45.5L);
    EXPECT_FALSE(LitReel("45,5", v));
    EXPECT_EQ(TexteDemiDegres(91), "45.5");
    EXPECT_EQ(TexteHeure(0.7654321L), "18:22:13");
}
}  // namespace
}  // namespace solmarin
