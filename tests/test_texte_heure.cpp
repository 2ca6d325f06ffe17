// The result fields' texts: times of day and the polar words.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "solar/TexteHeure.h"

namespace solmarin {
namespace {

// Checks the exact strings made from fractions of a day. Two tables pin down how TexteHeure turns
// a single fraction into hours, minutes and seconds, including values with no usable fraction. A
// third passes sunrise, sunset and noon together to TextesDesResultats, which must give either the
// polar words or ordinary times.
TEST(TexteHeure, Examples) {
    // 0.7654321 of 86400 s is 66133.33 s, so 18 h, 22 min and 13 s. Just under a whole day reads
    // 24:00:00, while exactly 1.0 has no fraction left and reads 00:00:00.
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
    // At 1e300 neighbouring long doubles lie far more than 1 apart, so no fraction can remain;
    // infinities and NaN have none either.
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
        JourSoleil Soleil;
        // Filled by position: sunrise, noon, sunset, day length, polar flag. Soleil puts sunset
        // before noon.
        TextesDuJour Attendu;
    };
    // In the last row the length is 0.99 + 0.005 = 0.995 day, or 85968 s: 23:52:48. Subtracting
    // the displayed times would give 23:38:24.
    const Cas cas[] = {
        {"polar day",
         {.Lever = 0.0L, .Coucher = 1.0L, .Zenith = 0.5L},
         {"Minuit", "Midi", "Minuit", "Jour permanent", true}},
        {"polar night",
         {.Lever = 0.0L, .Coucher = 0.0L, .Zenith = 0.0L},
         {"", "", "", "Nuit permanente", true}},
        {"sunrise at midnight, noon elsewhere",
         {.Lever = 0.0L, .Coucher = 1.0L, .Zenith = 0.25L},
         {"00:00:00", "06:00:00", "00:00:00", "00:00:00", false}},
        {"sunset just past midnight",
         {.Lever = 0.0L, .Coucher = std::nextafter(1.0L, 2.0L), .Zenith = 0.5L},
         {"00:00:00", "12:00:00", "00:00:00", "00:00:00", false}},
        {"half a day",
         {.Lever = 0.25L, .Coucher = 0.75L, .Zenith = 0.5L},
         {"06:00:00", "12:00:00", "18:00:00", "12:00:00", false}},
        {"sunrise before midnight",
         {.Lever = -0.005L, .Coucher = 0.99L, .Zenith = 0.5L},
         {"00:07:12", "12:00:00", "23:45:36", "23:52:48", false}},
    };
    for (const Cas& c : cas) {
        const TextesDuJour t = TextesDesResultats(c.Soleil);
        // EXPECT lets the remaining fields and rows run after a mismatch.
        EXPECT_EQ(t.Lever, c.Attendu.Lever) << c.Nom;
        EXPECT_EQ(t.Zenith, c.Attendu.Zenith) << c.Nom;
        EXPECT_EQ(t.Coucher, c.Attendu.Coucher) << c.Nom;
        EXPECT_EQ(t.DureeJour, c.Attendu.DureeJour) << c.Nom;
        EXPECT_EQ(t.Polaire, c.Attendu.Polaire) << c.Nom;
    }
}
}  // namespace
}  // namespace solmarin
