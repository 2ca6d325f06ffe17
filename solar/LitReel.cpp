#include "solar/LitReel.h"

#include <cmath>
#include <cstdint>

namespace solmarin {

namespace {

bool EstBlanc(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}

// 10^n for 0 <= n, by squaring: exact up to 10^27, which covers every text
// of up to 19 significant digits with a short exponent; infinity past the
// range of long double.
long double PuissanceDix(int64_t n) {
    long double resultat = 1.0L;
    long double facteur = 10.0L;
    while (n > 0) {
        if (n & 1) resultat *= facteur;
        n >>= 1;
        if (n > 0) facteur *= facteur;
    }
    return resultat;
}

// Largest exponent worth keeping: past it every non-zero value of at most 255
// digits overflows or underflows, so larger ones read the same once capped.
constexpr int64_t kExposantMax = 100000;

// Powers of ten beyond this one are applied in two steps, so that the digits'
// own magnitude can bring a huge exponent back into range (1000...0e-4950).
constexpr int64_t kPasMax = 4000;

}  // namespace

bool LitReel(std::string_view Texte, long double& Valeur) {
    size_t debut = 0;
    size_t fin = Texte.size();
    while (debut < fin && EstBlanc(Texte[debut]))
        ++debut;
    while (fin > debut && EstBlanc(Texte[fin - 1]))
        --fin;
    const std::string_view t = Texte.substr(debut, fin - debut);
    if (t.empty() || t.size() >= 256 || t.find(',') != std::string_view::npos) return false;

    size_t i = 0;
    const size_t n = t.size();
    bool negatif = false;
    if (t[i] == '+' || t[i] == '-') negatif = t[i++] == '-';

    // Every digit, before and after the point, goes into one long double; the
    // point only counts the digits to divide out afterwards.
    long double chiffres = 0.0L;
    int nombreChiffres = 0;
    int decimales = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (EstChiffre(t[i])) {
            chiffres = chiffres * 10.0L + static_cast<long double>(t[i] - '0');
            ++nombreChiffres;
            if (point) ++decimales;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (nombreChiffres == 0) return false;

    int64_t exposant = 0;
    if (i < n) {
        if (t[i] != 'e' && t[i] != 'E') return false;
        ++i;
        bool exposantNegatif = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) exposantNegatif = t[i++] == '-';
        if (i == n) return false;
        for (; i < n; ++i) {
            if (!EstChiffre(t[i])) return false;
            if (exposant < kExposantMax) exposant = exposant * 10 + (t[i] - '0');
        }
        if (exposantNegatif) exposant = -exposant;
    }

    long double v = chiffres;
    if (v != 0.0L) {
        // One multiplication or division by an exact power of ten rounds once,
        // so short texts read as the nearest long double ("0.1" is 0.1L).
        int64_t p = exposant - decimales;
        while (p > kPasMax) {
            v *= PuissanceDix(kPasMax);
            p -= kPasMax;
        }
        while (p < -kPasMax) {
            v /= PuissanceDix(kPasMax);
            p += kPasMax;
        }
        if (p >= 0) {
            v *= PuissanceDix(p);
        } else {
            v /= PuissanceDix(-p);
        }
        if (!std::isfinite(v)) return false;  // overflow: not a number the program can hold
    }
    Valeur = negatif ? -v : v;
    return true;
}

}  // namespace solmarin
