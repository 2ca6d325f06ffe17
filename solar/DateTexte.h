// Conversions between day serials and the day/month/year texts of the date field.
#pragma once

#include <stdexcept>
#include <string>

namespace solmarin {

// Raised by TexteVersDate when a text does not hold a valid date.
class ErreurConversion : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Two-digit years are widened to the hundred years that end with this year:
// 00..68 read as 2000..2068 and 69..99 as 1969..1999, the POSIX convention.
inline constexpr int AnneeReferenceDeuxChiffres = 2068;

// The date pattern of the date field.
inline constexpr const char* ModeleDate = "DD/MM/YYYY";

// "dd/mm/yyyy" for the day of Date (its fraction, the time of day, is dropped).
// The year has no leading zeros and is not limited to four digits.
// A serial that is not finite or lies beyond any calendar gives an empty text.
std::string DateVersTexte(double Date);

// Reads Texte against Modele: at each position holding "Y", "M" or "D" the byte
// of Texte at the same position goes to the year, month or day field; other
// positions are skipped without looking at the text. Each field is read with
// LitEntier. Returns the whole day serial; throws ErreurConversion when a field
// is not a number or the date does not exist in years 1 to 9999.
double TexteVersDate(const std::string& Texte, const std::string& Modele);

// The outcome of reading a date text, as LitLatitude reports a latitude.
enum class LectureDate {
    Acceptee,        // Serie holds the day
    ChampIllisible,  // the day, month or year is not a whole number
    DateInexistante  // no such day in years 1 to 9999
};

// TexteVersDate's reading, reported instead of thrown; Serie is written only
// when the date is accepted.
LectureDate LitDate(const std::string& Texte, const std::string& Modele, double& Serie);

}  // namespace solmarin
