// The texts of the result fields: times of day as "hh:nn:ss" and the words
// for a day without sunset or without sunrise.
#pragma once

#include <string>

#include "solar/CalculSoleil.h"

namespace solmarin {

// "hh:nn:ss" for a fraction of a day. Only the fraction's absolute value
// counts (-0.005 and 1.005 read 00:07:12), taken in double precision;
// milliseconds are rounded to the nearest, ties to even, then the seconds are
// truncated, so 0.99999999999 reads 24:00:00. A value without a fraction
// (whole, huge or not finite) reads 00:00:00.
std::string TexteHeure(long double Fraction);

// The four texts of a day and the layout of the day-length field.
struct TextesDuJour {
    std::string Lever;
    std::string Zenith;
    std::string Coucher;
    std::string DureeJour;
    bool Polaire = false;  // polar words: the day-length field is widened
};

// The texts for a day's sunrise, solar noon and sunset. A polar day or night
// (NatureDuJourDe) gives the polar words.
TextesDuJour TextesDesResultats(const JourSoleil& Soleil);

}  // namespace solmarin
