/*
 * Checks the two directions between date texts and day serials: DateVersTexte writes,
 * TexteVersDate and LitDate read following a pattern. The reading tests cover accepted texts,
 * refused ones, the reason given for a refusal, and the pattern's own role. The final round trip
 * joins both directions, and expected serials come mostly from SerieDeDate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "solar/Calendrier.h"
#include "solar/DateTexte.h"

namespace solmarin {
namespace {

struct CasTexte {
    double Serie;
    const char* Texte;
};

TEST(DateVersTexte, WritesDayMonthYear) {
    // Day and month are padded to two digits but the year is not, so year 987 gives "01/01/987".
    // Serials past 31 December 9999 are still written, with a five-digit year.
    const CasTexte cas[] = {
        {40607, "05/03/2011"},   {40607.75, "05/03/2011"},  // the time of day is dropped
        {40902, "25/12/2011"},   {static_cast<double>(SerieDeDate(987, 1, 1)), "01/01/987"},
        {0, "30/12/1899"},       {-693593, "01/01/1"},
        {2958465, "31/12/9999"}, {2958466, "01/01/10000"},
    };
    for (const CasTexte& c : cas)
        EXPECT_EQ(DateVersTexte(c.Serie), c.Texte) << c.Serie;
}

TEST(DateVersTexte, NonFiniteSerialGivesEmptyText) {
    EXPECT_EQ(DateVersTexte(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(DateVersTexte(std::numeric_limits<double>::infinity()), "");
    // Finite, but far outside what an int64_t serial can hold, so it gives empty text too.
    EXPECT_EQ(DateVersTexte(-1e300), "");
}

struct CasLecture {
    const char* Nom;
    std::string Texte;
    int64_t An;
    int Mois, Jour;
};

TEST(TexteVersDate, ReadsDates) {
    // Fields are taken by position, which is why separators and trailing bytes don't matter. A
    // year whose value is below 100 is widened, however many digits it was typed with: 68 gives
    // 2068, 69 gives 1969, and 0001 gives 2001.
    const CasLecture cas[] = {
        {"leap day of a leap year", "29/02/2012", 2012, 2, 29},
        {"leap day of 2000", "29/02/2000", 2000, 2, 29},
        {"leading blanks in the fields", " 1/ 2/2011", 2011, 2, 1},
        {"hexadecimal day", "$A/02/2011", 2011, 2, 10},
        {"separators are not compared", "01x02y2011", 2011, 2, 1},
        {"dashes", "01-02-2011", 2011, 2, 1},
        {"points", "01.02.2011", 2011, 2, 1},
        {"bytes beyond the pattern", "01/02/2011 et la suite", 2011, 2, 1},
        {"short text, three-digit year", "01/02/201", 201, 2, 1},
        {"two-digit year, this century", "01/02/11", 2011, 2, 1},
        {"two-digit year at the window's end", "01/02/68", 2068, 2, 1},
        {"two-digit year, last century", "01/02/69", 1969, 2, 1},
        {"two-digit year 99", "01/02/99", 1999, 2, 1},
        {"year 0 widens", "01/02/0", 2000, 2, 1},
        {"year 100 is kept", "01/02/100", 100, 2, 1},
        {"year 0001 is the number 1, widened like 01", "01/01/0001", 2001, 1, 1},
        {"last valid day", "31/12/9999", 9999, 12, 31},
    };
    for (const CasLecture& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(TexteVersDate(c.Texte, ModeleDate),
                  static_cast<double>(SerieDeDate(c.An, c.Mois, c.Jour)));
    }
    // A literal serial, so that this check doesn't depend on SerieDeDate as the loop does.
    EXPECT_EQ(TexteVersDate("29/02/2012", ModeleDate), 40968);
}

TEST(TexteVersDate, RefusesBadTexts) {
    // Some texts fail on the calendar, others on a field. In "1/2/2011" the missing zeros shift
    // the positions, so the day's two bytes are "1/". A blank is refused after a digit, as in "1
    // /2 /2011", though accepted before one.
    const char* cas[] = {
        "29/02/2011", "29/02/1900", "31/04/2011", "00/01/2011", "01/00/2011",
        "01/13/2011", "1/2/2011",   "",           "1 /2 /2011", "-1/02/2011",
        "01/-2/2011", "32/01/2011", "ab/cd/efgh", "01/02/",     "01/02/20 1",
    };
    for (const char* t : cas) {
        EXPECT_THROW(TexteVersDate(t, ModeleDate), ErreurConversion) << '"' << t << '"';
    }
}

// LitDate reports what TexteVersDate throws for, and why; a refused date
// leaves the serial as it was.
TEST(LitDate, ReportsTheReasonAsLitLatitudeDoes) {
    struct Cas {
        const char* Nom;
        const char* Texte;
        LectureDate Attendue;
        const char* Detail;  // ErreurConversion's text for a refused date
    };
    // A date that reads but doesn't exist is quoted as numbers, without padding (29/2/2011). An
    // unreadable field is quoted as its raw bytes, so a missing year shows as empty quotes.
    const Cas cas[] = {
        {"a day", "21/06/2024", LectureDate::Acceptee, ""},
        {"no 29 February in 2011", "29/02/2011", LectureDate::DateInexistante,
         "Date inexistante : 29/2/2011"},
        {"month 13", "01/13/2011", LectureDate::DateInexistante, "Date inexistante : 1/13/2011"},
        {"letters for the day", "ab/02/2011", LectureDate::ChampIllisible,
         "Jour illisible : \"ab\""},
        {"no year", "01/02/", LectureDate::ChampIllisible, "Année illisible : \"\""},
        {"a blank inside the month", "01/2 /2011", LectureDate::ChampIllisible,
         "Mois illisible : \"2 \""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A marker that none of the accepted rows produces, so a write during a refusal would
        // show.
        double serie = -1;
        EXPECT_EQ(LitDate(c.Texte, ModeleDate, serie), c.Attendue);
        if (c.Attendue == LectureDate::Acceptee) {
            EXPECT_EQ(serie, TexteVersDate(c.Texte, ModeleDate));
            continue;
        }
        EXPECT_EQ(serie, -1);
        try {
            TexteVersDate(c.Texte, ModeleDate);
            // Without this, a text that TexteVersDate wrongly accepted would pass unnoticed,
            // because the check on the message sits in the catch.
            ADD_FAILURE() << "accepted";
        } catch (const ErreurConversion& e) {
            EXPECT_EQ(std::string(e.what()), c.Detail);
        }
    }
}

// Only upper-case Y, M and D take bytes; any other pattern byte skips one.
TEST(TexteVersDate, PatternDrivesThePositions) {
    EXPECT_EQ(TexteVersDate("2011-02-01", "YYYY-MM-DD"), SerieDeDate(2011, 2, 1));
    // The two lower-case d's skip "xx", and the day is then read from the third byte.
    EXPECT_EQ(TexteVersDate("xx01/02/2011", "ddDD/MM/YYYY"), SerieDeDate(2011, 2, 1));
    // No byte reaches a field here, so even a valid date is refused.
    EXPECT_THROW(TexteVersDate("01/02/2011", "dd/mm/yyyy"), ErreurConversion);
    EXPECT_THROW(TexteVersDate("01/02/2011", ""), ErreurConversion);
}

TEST(TexteVersDate, ArbitraryBytesNeverCrash) {
    // The explicit lengths keep the zero bytes, where building from a plain literal would stop at
    // the first one.
    const std::string cas[] = {
        std::string(1 << 20, '9'),
        std::string("\xff\xfe/\xc3(/\x80\x80\x80\x80\0", 11),
        std::string("01\0/02/2011", 11),
        std::string(10, '\0'),
    };
    for (const std::string& t : cas) {
        EXPECT_THROW(TexteVersDate(t, ModeleDate), ErreurConversion);
        // The arguments are swapped: the odd bytes now serve as the pattern. None of them is Y, M
        // or D, so no field gets a byte.
        EXPECT_THROW(TexteVersDate(ModeleDate, t), ErreurConversion);
    }
}

TEST(TexteVersDate, RoundTripOfEveryDateFromYear100To9999) {
    // Starts at year 100 because smaller years don't come back: year 99 is written as 99 and read
    // as 1999.
    for (int64_t s = SerieDeDate(100, 1, 1); s <= SerieDeDate(9999, 12, 31); ++s) {
        const std::string t = DateVersTexte(static_cast<double>(s));
        ASSERT_EQ(TexteVersDate(t, ModeleDate), static_cast<double>(s)) << t;
    }
}

}  // namespace
}  // namespace solmarin
