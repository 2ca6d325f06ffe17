// The latitude in its three forms: the field's degrees read into radians, the
// margin kept from the poles, and the slider's half-degree positions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "solar/Latitude.h"
#include "solar/Pi.h"

namespace solmarin {
namespace {

TEST(LitLatitude, RangeAndFormat) {
    struct Cas {
        std::string Texte;
        LectureLatitude Resultat;
    };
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
    volatile long double degres = 45.5L;
    EXPECT_EQ(r, degres * kPi / 180.0L);
}

TEST(LimiteAuxPoles, KeepsAMarginFromEachPole) {
    const long double borne = kPi / 2.0L - 0.00001L;
    EXPECT_EQ(LimiteAuxPoles(kPi / 2.0L), borne);
    EXPECT_EQ(LimiteAuxPoles(-kPi / 2.0L), -borne);
    EXPECT_EQ(LimiteAuxPoles(borne), borne);
    EXPECT_EQ(LimiteAuxPoles(-borne), -borne);
    EXPECT_EQ(LimiteAuxPoles(1.0L), 1.0L);
    EXPECT_NEAR(static_cast<double>(borne * 180.0L / kPi), 89.999427, 1e-6);
}

TEST(Curseur, PositionOfDegrees) {
    const std::pair<long double, int> cas[] = {
        {45, 90},
        {0, 0},
        {-45, -90},
        {90, 180},
        {91, 180},
        {-91, -180},
        {1500000000, 180},  // doubled beyond 32 bits, still the top
        {std::numeric_limits<int32_t>::min(), -180},
        {45.5L, 91},
        {45.25L, 91},  // half a step: away from zero
        {-0.25L, -1},
        {0.2L, 0},
        {-89.75L, -180},
        {std::numeric_limits<long double>::infinity(), 180},
        {-std::numeric_limits<long double>::infinity(), -180},
        {std::numeric_limits<long double>::quiet_NaN(), 0},
    };
    for (const auto& [degres, position] : cas)
        EXPECT_EQ(PositionDeDegres(degres), position) << static_cast<double>(degres);
}

// Every position reads back as the degrees its text shows, and goes back to
// itself.
TEST(Curseur, DegreesOfPositions) {
    for (int position = PositionMin; position <= PositionMax; ++position) {
        EXPECT_EQ(DegresDePosition(position), std::stold(TexteDemiDegres(position))) << position;
        EXPECT_EQ(PositionDeDegres(DegresDePosition(position)), position);
    }
}

TEST(Curseur, TextOfHalfDegrees) {
    const std::pair<int32_t, std::string> cas[] = {
        {90, "45"},    {91, "45.5"}, {-1, "-0.5"}, {1, "0.5"}, {0, "0"},
        {-180, "-90"}, {180, "90"},  {-3, "-1.5"}, {-2, "-1"},
    };
    for (const auto& [position, texte] : cas)
        EXPECT_EQ(TexteDemiDegres(position), texte) << position;
}
}  // namespace
}  // namespace solmarin
