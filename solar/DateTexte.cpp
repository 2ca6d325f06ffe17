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

int32_t LitChamp(const std::string& Champ, const char* Nom) {
    int32_t v = 0;
    if (!LitEntier(Champ, v)) {
        throw ErreurConversion(std::string(Nom) + " illisible : \"" + Champ + "\"");
    }
    return v;
}

}  // namespace

std::string DateVersTexte(double Date) {
    if (!std::isfinite(Date) || std::fabs(Date) > SerieMaxCalendrier) return {};
    const DateCivile d = DateDeSerie(static_cast<int64_t>(std::trunc(Date)));
    std::string s;
    AjouteDeuxChiffres(s, d.Jour);
    s += '/';
    AjouteDeuxChiffres(s, d.Mois);
    s += '/';
    s += std::to_string(d.An);
    return s;
}

double TexteVersDate(const std::string& Texte, const std::string& Modele) {
    std::string an, mois, jour;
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

    int64_t a = LitChamp(an, "Année");
    // The number is widened, not the text: "0001", "01" and "1" all read as
    // 2001, so years 1 to 99 cannot be typed. Leading zeros say nothing about
    // the century here, as in the integer reading everywhere else.
    if (a < 100) {
        constexpr int siecle = AnneeReferenceDeuxChiffres / 100 * 100;
        constexpr int reste = AnneeReferenceDeuxChiffres - siecle;
        a = a > reste ? a + siecle - 100 : a + siecle;
    }
    const int32_t j = LitChamp(jour, "Jour");
    const int32_t m = LitChamp(mois, "Mois");

    if (!DateValide(a, m, j)) {
        throw ErreurConversion("Date inexistante : " + std::to_string(j) + "/" + std::to_string(m) +
                               "/" + std::to_string(a));
    }
    return static_cast<double>(SerieDeDate(a, m, j));
}

}  // namespace solmarin
