/*
 * Converts between day serials and date texts. Both readers share Lit, which sorts the bytes of
 * the text into three fields by the pattern, reads them as integers, widens a short year and
 * checks the date before it computes a serial. LitDate discards the French explanation that Lit
 * prepares, while TexteVersDate throws it. Writing uses no pattern: the order and the slashes are
 * fixed.
 */
#include "solar/DateTexte.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "solar/Calendrier.h"
#include "solar/Chiffres.h"
#include "solar/LitEntier.h"

namespace solmarin {

namespace {

// Reads one field; on failure writes what went wrong into Detail.
bool LitChamp(const std::string& Champ, const char* Nom, int32_t& Valeur, std::string& Detail) {
    if (LitEntier(Champ, Valeur)) return true;
    Detail = std::string(Nom) + " illisible : \"" + Champ + "\"";
    return false;
}

LectureDate Lit(const std::string& Texte, const std::string& Modele, double& Serie,
                std::string& Detail) {
    std::string an, mois, jour;
    // Positions must match exactly: under "DD/MM/YYYY" the text "1/2/2000" gives the day field
    // "1/", which is refused, while "05/03/24" gives the year "24", read as 2024.
    const size_t n = std::min(Texte.size(), Modele.size());
    for (size_t i = 0; i < n; ++i) {
        switch (Modele[i]) {
            case 'Y':
                an += Texte[i];
                break;
            case 'M':
                mois += Texte[i];
                break;
            case 'D':
                jour += Texte[i];
                break;
            default:
                break;
        }
    }

    int32_t lu = 0;
    if (!LitChamp(an, "Année", lu, Detail)) return LectureDate::ChampIllisible;
    int64_t a = lu;
    // The number is widened, not the text: "0001", "01" and "1" all read as
    // 2001, so years 1 to 99 cannot be typed. Leading zeros say nothing about
    // the century here, as in the integer reading everywhere else.
    if (a < 100) {
        // siecle is 2000 and reste 68, so 68 becomes 2068 and 69 becomes 69 + 2000 - 100 = 1969.
        constexpr int siecle = AnneeReferenceDeuxChiffres / 100 * 100;
        constexpr int reste = AnneeReferenceDeuxChiffres - siecle;
        a = a > reste ? a + siecle - 100 : a + siecle;
    }
    int32_t j = 0, m = 0;
    if (!LitChamp(jour, "Jour", j, Detail) || !LitChamp(mois, "Mois", m, Detail))
        return LectureDate::ChampIllisible;

    if (!DateValide(a, m, j)) {
        Detail = "Date inexistante : " + std::to_string(j) + "/" + std::to_string(m) + "/" +
                 std::to_string(a);
        return LectureDate::DateInexistante;
    }
    Serie = static_cast<double>(SerieDeDate(a, m, j));
    return LectureDate::Acceptee;
}

}  // namespace

std::string DateVersTexte(double Date) {
    // This test must precede the cast, since converting NaN or a value outside int64_t is
    // undefined. Truncation goes toward zero, so -0.5 still falls on day 0, 30/12/1899.
    if (!std::isfinite(Date) || std::fabs(Date) > SerieMaxCalendrier) return {};
    const DateCivile d = DateDeSerie(static_cast<SerieJour>(std::trunc(Date)));
    std::string s;
    AjouteDeuxChiffres(s, d.Jour);
    s += '/';
    AjouteDeuxChiffres(s, d.Mois);
    s += '/';
    s += std::to_string(d.An);
    return s;
}

LectureDate LitDate(const std::string& Texte, const std::string& Modele, double& Serie) {
    std::string detail;
    return Lit(Texte, Modele, Serie, detail);
}

double TexteVersDate(const std::string& Texte, const std::string& Modele) {
    double serie = 0;
    std::string detail;
    if (Lit(Texte, Modele, serie, detail) != LectureDate::Acceptee) throw ErreurConversion(detail);
    return serie;
}

}  // namespace solmarin
