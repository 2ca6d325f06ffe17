// Fuzz target for the time texts. Each 10 bytes of input make one long double
// (sign and exponent, then the significand), every value an 80-bit number can
// hold: zeros, subnormals, infinities and NaNs included. One value goes to
// TexteHeure; three, when there are, go to TextesDesResultats as well.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/Propriete.h"
#include "solar/CalculSoleil.h"
#include "solar/TexteHeure.h"

namespace {

using namespace solmarin;

// The x87 format has an explicit integer bit; it is set from the exponent so
// that every pattern is a value the processor itself produces.
long double Valeur(const uint8_t* Octets) {
    uint64_t significande = 0;
    uint16_t signeExposant = 0;
    std::memcpy(&significande, Octets + 2, sizeof significande);
    std::memcpy(&signeExposant, Octets, sizeof signeExposant);
    const uint64_t bitEntier = uint64_t{1} << 63;
    significande =
        (signeExposant & 0x7FFF) != 0 ? significande | bitEntier : significande & ~bitEntier;
    unsigned char brut[sizeof(long double)] = {};
    std::memcpy(brut, &significande, sizeof significande);
    std::memcpy(brut + sizeof significande, &signeExposant, sizeof signeExposant);
    long double v = 0;
    std::memcpy(&v, brut, sizeof v);
    return v;
}

int Deux(const std::string& t, size_t i) {
    return (t[i] - '0') * 10 + (t[i + 1] - '0');
}

// Checks the "hh:nn:ss" shape and returns the seconds it shows.
int SecondesDe(const std::string& t) {
    Verifie(t.size() == 8 && t[2] == ':' && t[5] == ':', "the text is hh:nn:ss");
    constexpr size_t kChiffres[] = {0, 1, 3, 4, 6, 7};
    for (size_t i : kChiffres)
        Verifie(t[i] >= '0' && t[i] <= '9', "hours, minutes and seconds are two digits");
    const int h = Deux(t, 0), n = Deux(t, 3), s = Deux(t, 6);
    Verifie(n < 60 && s < 60, "minutes and seconds are below 60");
    Verifie(h < 24 || (h == 24 && n == 0 && s == 0), "24:00:00 is the latest time");
    return h * 3600 + n * 60 + s;
}

void VerifieHeure(long double x) {
    const std::string t = TexteHeure(x);
    const int secondes = SecondesDe(t);
    Verifie(TexteHeure(-x) == t, "only the absolute value counts");

    const double d = static_cast<double>(x);
    if (!std::isfinite(d)) {
        Verifie(t == "00:00:00", "no fraction, no time");
        return;
    }
    // The seconds shown are the fraction's, to the rounded millisecond, truncated.
    const double jour = std::fabs(d - std::trunc(d)) * 86400.0;
    Verifie(secondes <= jour + 0.0005 + 1e-9 && secondes > jour - 1.0005 - 1e-9,
            "the text shows the fraction of the day");
}

void VerifieJour(long double Lever, long double Zenith, long double Coucher) {
    const JourSoleil soleil{.Lever = Lever, .Coucher = Coucher, .Zenith = Zenith};
    const TextesDuJour j = TextesDesResultats(soleil);
    const NatureDuJour nature = NatureDuJourDe(soleil);
    if (nature == NatureDuJour::JourPolaire) {
        Verifie(j.Polaire && j.DureeJour == "Jour permanent", "a day without sunset");
    } else if (nature == NatureDuJour::NuitPolaire) {
        Verifie(j.Polaire && j.DureeJour == "Nuit permanente", "a day without sunrise");
    } else {
        Verifie(!j.Polaire, "an ordinary day keeps the narrow layout");
        Verifie(j.Lever == TexteHeure(Lever) && j.Zenith == TexteHeure(Zenith) &&
                    j.Coucher == TexteHeure(Coucher),
                "an ordinary day shows three times");
        SecondesDe(j.DureeJour);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Donnees, size_t Taille) {
    if (Taille < 10) return 0;
    VerifieHeure(Valeur(Donnees));
    if (Taille >= 30) VerifieJour(Valeur(Donnees), Valeur(Donnees + 10), Valeur(Donnees + 20));
    return 0;
}
