// The one calendar of the program: proleptic Gregorian dates and the day
// serials that count days since 30 December 1899 (day 0).
#pragma once

#include <cstdint>

namespace solmarin {

// A whole day serial: the days since 30 December 1899. A serial with a time
// of day, as the calculator and the date texts take it, is a double.
using SerieJour = int64_t;

// A calendar date. The year is not limited to 1..9999: serials outside that
// range still split into a (possibly negative or five-digit) year.
struct DateCivile {
    int64_t An = 0;
    int Mois = 0;
    int Jour = 0;
};

// Leap years: divisible by 4, and either not by 100 or by 400.
bool EstBissextile(int64_t An);

// Days in a month (1..12) of a given year.
int JoursDuMois(int64_t An, int Mois);

// Whether the date exists and its year lies in 1..9999, the range the user may type.
bool DateValide(int64_t An, int Mois, int Jour);

// Day serial of a date (30/12/1899 is 0, 01/01/1900 is 2, 01/01/2000 is 36526).
// The month and day must be in range; years of any sign are accepted.
SerieJour SerieDeDate(int64_t An, int Mois, int Jour);

// Calendar date of a whole day serial; the inverse of SerieDeDate.
DateCivile DateDeSerie(SerieJour Serie);

// The largest magnitude of a serial the calendar splits: about 2.7 million
// millennia either way, far beyond any date yet far inside its 64-bit arithmetic.
inline constexpr double SerieMaxCalendrier = 1e12;

// Serial of 1 January of the year in which the day serial falls.
SerieJour SerieDuPremierJanvier(SerieJour Serie);

// Serial of the same day of the month Mois months later (earlier when
// negative), or of that month's last day when it is shorter: one month after
// 31 January is 28 or 29 February.
SerieJour MemeJourAutreMois(SerieJour Serie, int64_t Mois);

}  // namespace solmarin
