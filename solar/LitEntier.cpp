/*
 * Parses an integer in one pass from left to right: blanks, sign, base prefix, then digits
 * gathered into an unsigned 64-bit magnitude. The sign is applied only at the end, because the
 * range allowed depends on both sign and base. Valeur is assigned only after the last check that
 * can fail.
 */
#include "solar/LitEntier.h"

namespace solmarin {

namespace {

// The 99 exceeds every base, so the caller's one comparison refuses foreign characters as well as
// digits too large for the base, such as "8" in octal.
int ValeurChiffre(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

bool LitEntier(std::string_view Texte, int32_t& Valeur) {
    if (Texte.size() > 255) return false;
    size_t i = 0;
    const size_t n = Texte.size();
    while (i < n && (Texte[i] == ' ' || Texte[i] == '\t'))
        ++i;

    bool negatif = false;
    if (i < n && (Texte[i] == '+' || Texte[i] == '-')) negatif = Texte[i++] == '-';

    int base = 10;
    if (i < n && (Texte[i] == '$' || Texte[i] == 'x' || Texte[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && Texte[i] == '0' && (Texte[i + 1] == 'x' || Texte[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i < n && Texte[i] == '%') {
        base = 2;
        ++i;
    } else if (i < n && Texte[i] == '&') {
        base = 8;
        ++i;
    }
    // A sign or prefix with no digit after it, like "-" or "0x", ends here, as does an empty text.
    if (i == n) return false;

    // The magnitude is capped just above 32 bits, so it never overflows.
    constexpr uint64_t kPlafond = uint64_t{1} << 32;
    uint64_t v = 0;
    for (; i < n; ++i) {
        const int chiffre = ValeurChiffre(Texte[i]);
        if (chiffre >= base) return false;
        // 0 <= chiffre < base here: both convert to the unsigned magnitude exactly.
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(chiffre);
        if (v >= kPlafond) return false;
    }

    if (base == 10) {
        if (v > (negatif ? 2147483648u : 2147483647u)) return false;
        Valeur = static_cast<int32_t>(negatif ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
    } else {
        const uint32_t bits = static_cast<uint32_t>(v);
        // Unsigned subtraction wraps, so "-$1" gives the bits FFFFFFFF, which is -1.
        Valeur = static_cast<int32_t>(negatif ? 0u - bits : bits);
    }
    return true;
}

}  // namespace solmarin
