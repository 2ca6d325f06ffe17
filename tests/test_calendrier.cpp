/*
 * Checks the conversions between civil dates and day serials, which count from 30 December 1899 as
 * 0. Fixed pairs anchor the count in both directions, then a day-by-day walk extends it over more
 * than ten thousand years. The later tests take their expected serials from SerieDeDate, so read
 * their failures after those of the first tests.
 */
#include <gtest/gtest.h>

#include "solar/Calendrier.h"

namespace solmarin {
namespace {

struct Repere {
    const char* Nom;
    int64_t An;
    int Mois, Jour;
    int64_t Serie;
};

// Dates before the origin have negative serials, and 1 January 1900 is 2 because 31 December 1899
// is 1.
constexpr Repere kReperes[] = {
    {"day zero", 1899, 12, 30, 0},
    {"first day of 1900", 1900, 1, 1, 2},
    {"first day of 2000", 2000, 1, 1, 36526},
    {"5 March 2011", 2011, 3, 5, 40607},
    {"leap day 2012", 2012, 2, 29, 40968},
    {"first day of year 1", 1, 1, 1, -693593},
    {"last day of 9999", 9999, 12, 31, 2958465},
};

TEST(Calendrier, ReferenceSerialsBothWays) {
    for (const Repere& r : kReperes) {
        // Names the row in failure messages, since the checks below don't print it.
        SCOPED_TRACE(r.Nom);
        EXPECT_EQ(SerieDeDate(r.An, r.Mois, r.Jour), r.Serie);
        const DateCivile d = DateDeSerie(r.Serie);
        EXPECT_EQ(d.An, r.An);
        EXPECT_EQ(d.Mois, r.Mois);
        EXPECT_EQ(d.Jour, r.Jour);
    }
}

TEST(Calendrier, LeapYears) {
    EXPECT_TRUE(EstBissextile(2000));
    EXPECT_TRUE(EstBissextile(2012));
    // A century year is leap when 400 divides it, so 1900 is common although 4 divides it.
    EXPECT_FALSE(EstBissextile(1900));
    EXPECT_FALSE(EstBissextile(2011));
    EXPECT_EQ(JoursDuMois(2012, 2), 29);
    EXPECT_EQ(JoursDuMois(1900, 2), 28);
    EXPECT_EQ(JoursDuMois(2011, 4), 30);
}

// Consecutive serials walk the calendar one day at a time, across every
// month and year end, from year 0 to year 10000.
TEST(Calendrier, SerialsAreConsecutiveDays) {
    DateCivile attendu{0, 1, 1};
    for (int64_t s = SerieDeDate(0, 1, 1); s <= SerieDeDate(10000, 12, 31); ++s) {
        const DateCivile d = DateDeSerie(s);
        // ASSERT stops at the first wrong day; otherwise one slip would repeat over millions of
        // serials.
        ASSERT_EQ(d.An, attendu.An) << s;
        ASSERT_EQ(d.Mois, attendu.Mois) << s;
        ASSERT_EQ(d.Jour, attendu.Jour) << s;
        // The month's length must be read before Mois moves on. After 29 February 2012, Jour
        // becomes 30, which exceeds 29, so the date turns to 1 March.
        if (++attendu.Jour > JoursDuMois(attendu.An, attendu.Mois)) {
            attendu.Jour = 1;
            if (++attendu.Mois > 12) {
                attendu.Mois = 1;
                ++attendu.An;
            }
        }
    }
}

TEST(Calendrier, FirstOfJanuary) {
    EXPECT_EQ(SerieDuPremierJanvier(40607), SerieDeDate(2011, 1, 1));
    EXPECT_EQ(SerieDuPremierJanvier(SerieDeDate(2024, 12, 31)), SerieDeDate(2024, 1, 1));
    // A date before the origin, so the serial is negative.
    EXPECT_EQ(SerieDuPremierJanvier(SerieDeDate(1850, 6, 21)), SerieDeDate(1850, 1, 1));
}

struct ChangementDeMois {
    const char* Nom;
    DateCivile Depart;
    // A signed number of months to move by, not a month of the year.
    int64_t Mois;
    DateCivile Arrivee;
};

// A day missing from the target month becomes that month's last day: 31 January 2024 plus 1 gives
// 29 February.
constexpr ChangementDeMois kChangementsDeMois[] = {
    {"next month, same day", {2024, 6, 21}, 1, {2024, 7, 21}},
    {"previous month, same day", {2024, 6, 21}, -1, {2024, 5, 21}},
    {"31 January to a leap February", {2024, 1, 31}, 1, {2024, 2, 29}},
    {"31 January to a common February", {2023, 1, 31}, 1, {2023, 2, 28}},
    {"31 March back to a leap February", {2024, 3, 31}, -1, {2024, 2, 29}},
    {"31 May back to April's 30", {2024, 5, 31}, -1, {2024, 4, 30}},
    {"December to January of the next year", {2024, 12, 15}, 1, {2025, 1, 15}},
    {"January to December of the year before", {2024, 1, 15}, -1, {2023, 12, 15}},
    {"a whole year on", {2023, 3, 31}, 12, {2024, 3, 31}},
    {"January of year 1 back across year 0", {1, 1, 31}, -1, {0, 12, 31}},
    {"no shift", {2024, 2, 29}, 0, {2024, 2, 29}},
};

TEST(Calendrier, SameDayOfAnotherMonth) {
    for (const ChangementDeMois& c : kChangementsDeMois) {
        const int64_t depart = SerieDeDate(c.Depart.An, c.Depart.Mois, c.Depart.Jour);
        const DateCivile d = DateDeSerie(MemeJourAutreMois(depart, c.Mois));
        EXPECT_EQ(d.An, c.Arrivee.An) << c.Nom;
        EXPECT_EQ(d.Mois, c.Arrivee.Mois) << c.Nom;
        EXPECT_EQ(d.Jour, c.Arrivee.Jour) << c.Nom;
    }
}

}  // namespace
}  // namespace solmarin
