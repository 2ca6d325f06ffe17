// Fuzz target for the real-number reading: the whole input is the text.
// glibc's strtold in the "C" locale, which rounds correctly, is the second
// opinion on the value.
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/Propriete.h"
#include "solar/LitReel.h"

namespace {

using solmarin::LitReel;
using solmarin::Verifie;

std::optional<long double> Lit(std::string_view Texte) {
    // A value the reading never writes: the text must leave it untouched on refusal.
    constexpr long double kTemoin = -12345.678L;
    long double v = kTemoin;
    if (LitReel(Texte, v)) return v;
    Verifie(v == kTemoin, "a refused text leaves the value untouched");
    return std::nullopt;
}

bool EstBlanc(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view Rogne(std::string_view t) {
    while (!t.empty() && EstBlanc(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && EstBlanc(t.back()))
        t.remove_suffix(1);
    return t;
}

// The shape of a number: [sign] digits with at most one point, at least one
// digit, then optionally e or E, [sign] and digits. Counts the significant
// digits (leading zeros left out) and the digits after the point.
struct Forme {
    bool Valide = false;
    int Significatifs = 0;
    int Decimales = 0;
    bool Exposant = false;
};

Forme FormeDe(std::string_view t) {
    Forme f;
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    int chiffres = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            ++chiffres;
            if (point) ++f.Decimales;
            if (c != '0' || f.Significatifs > 0) ++f.Significatifs;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (chiffres == 0) return f;
    if (i < t.size()) {
        if (t[i] != 'e' && t[i] != 'E') return f;
        f.Exposant = true;
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (i == t.size()) return f;
        for (; i < t.size(); ++i)
            if (t[i] < '0' || t[i] > '9') return f;
    }
    f.Valide = true;
    return f;
}

long double Strtold(std::string_view t) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string s(t);
    return strtold_l(s.c_str(), nullptr, c);
}

// Close enough for texts the reading does not promise to round correctly: long
// ones, or with large powers of ten, rounded several times on the way.
bool Proche(long double a, long double b) {
    const long double ecart = std::fabs(a - b);
    return ecart <= std::fabs(b) * 0x1p-56L ||
           ecart <= 4 * std::numeric_limits<long double>::denorm_min();
}

// The reading against strtold's correctly rounded value, which may be infinite
// where the reading, rounding several times, stays just below the largest value.
bool CommeStrtold(long double v, long double w) {
    if (std::isinf(w)) return Proche(std::fabs(v), std::numeric_limits<long double>::max());
    return Proche(v, w);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Donnees, size_t Taille) {
    const std::string t(reinterpret_cast<const char*>(Donnees), Taille);
    const std::optional<long double> v = Lit(t);
    const std::string_view rogne = Rogne(t);
    const Forme forme = FormeDe(rogne);

    if (v) {
        Verifie(std::isfinite(*v), "an accepted value is finite");
        Verifie(forme.Valide && rogne.size() < 256 && t.find(',') == std::string::npos,
                "only numbers of the right shape, without a comma, are accepted");
        const long double w = Strtold(rogne);
        Verifie(CommeStrtold(*v, w), "the value is strtold's, within rounding");
        // Up to 19 digits fit the 64-bit significand; with a power of ten up to
        // 10^27, exact as well, one rounding gives the nearest long double.
        if (forme.Significatifs <= 19 && !forme.Exposant && forme.Decimales <= 27)
            Verifie(*v == w, "a short text reads as the nearest long double");

        // Written again with 21 significant digits, enough for 64 bits, it reads back.
        char texte[64];
        const auto r =
            std::to_chars(texte, texte + sizeof texte, *v, std::chars_format::scientific, 20);
        Verifie(r.ec == std::errc(), "to_chars writes the value");
        const std::optional<long double> relu =
            Lit(std::string_view(texte, static_cast<size_t>(r.ptr - texte)));
        Verifie(relu && Proche(*relu, *v), "an accepted value written again reads back");
    } else if (forme.Valide && rogne.size() < 256 && t.find(',') == std::string::npos) {
        const long double w = std::fabs(Strtold(rogne));
        Verifie(std::isinf(w) || Proche(w, std::numeric_limits<long double>::max()),
                "a number of the right shape is refused only when too large");
    }

    // Blanks and control bytes around the number never change it.
    Verifie(Lit(" \t" + t + "\n\x01") == v, "bytes up to 32 at either end are trimmed");
    // A comma anywhere refuses the text.
    Verifie(!Lit(t + ","), "a comma is refused");
    // The sign applies to the whole value.
    if (v && !rogne.empty() && rogne[0] != '+' && rogne[0] != '-' && rogne.size() < 255) {
        const std::optional<long double> oppose = Lit("-" + std::string(rogne));
        Verifie(oppose && *oppose == -*v, "a minus sign negates the value");
    }
    return 0;
}
