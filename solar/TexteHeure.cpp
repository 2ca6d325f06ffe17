#include "solar/TexteHeure.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "solar/CalculSoleil.h"
#include "solar/Chiffres.h"

namespace solmarin {

namespace {

constexpr int64_t kMsParJour = 86400000;

}  // namespace

std::string TexteHeure(long double Fraction) {
    // Times are kept as doubles, as a date serial is: the fraction is taken
    // after rounding to double. Values beyond double's range (and NaN) have no
    // fraction; they are filtered first, as converting them is not defined.
    double f = 0.0;
    if (std::isfinite(Fraction) && std::fabs(Fraction) <= std::numeric_limits<double>::max()) {
        const double v = static_cast<double>(Fraction);
        f = std::fabs(v - std::trunc(v));
    }
    // nearbyint rounds in the current mode, ties to even by default.
    const int64_t ms = static_cast<int64_t>(
        std::nearbyint(static_cast<long double>(f) * static_cast<long double>(kMsParJour)));
    std::string texte;
    AjouteDeuxChiffres(texte, ms / 3600000);
    texte += ':';
    AjouteDeuxChiffres(texte, ms % 3600000 / 60000);
    texte += ':';
    AjouteDeuxChiffres(texte, ms % 60000 / 1000);
    return texte;
}

TextesDuJour TextesDesResultats(const JourSoleil& Soleil) {
    switch (NatureDuJourDe(Soleil)) {
        case NatureDuJour::JourPolaire:
            return {"Minuit", "Midi", "Minuit", "Jour permanent", true};
        case NatureDuJour::NuitPolaire:
            return {"", "", "", "Nuit permanente", true};
        case NatureDuJour::Ordinaire:
            break;
    }
    return {TexteHeure(Soleil.Lever), TexteHeure(Soleil.Zenith), TexteHeure(Soleil.Coucher),
            TexteHeure(Soleil.Coucher - Soleil.Lever), false};
}

}  // namespace solmarin
