// Fuzz target for the integer reading: the whole input is the text.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/Propriete.h"
#include "solar/LitEntier.h"

namespace {

using solmarin::LitEntier;
using solmarin::Verifie;

std::optional<int32_t> Lit(std::string_view Texte) {
    // A value the reading never writes: the text must leave it untouched on refusal.
    constexpr int32_t kTemoin = 0x5EEDC0DE;
    int32_t v = kTemoin;
    if (LitEntier(Texte, v)) return v;
    Verifie(v == kTemoin, "a refused text leaves the value untouched");
    return std::nullopt;
}

// The reading's rule restated on top of std::from_chars, as a second opinion:
// blanks, a sign, a base prefix, then digits of that base up to the end.
std::optional<int32_t> Attendu(std::string_view t) {
    if (t.size() > 255) return std::nullopt;
    const size_t debut = t.find_first_not_of(" \t");
    if (debut == std::string_view::npos) return std::nullopt;
    t.remove_prefix(debut);
    bool negatif = false;
    if (t.starts_with('+') || t.starts_with('-')) {
        negatif = t[0] == '-';
        t.remove_prefix(1);
    }
    struct Prefixe {
        std::string_view Texte;
        int Base;
    };
    int base = 10;
    for (const Prefixe& p :
         {Prefixe{"0x", 16}, Prefixe{"0X", 16}, Prefixe{"$", 16}, Prefixe{"x", 16},
          Prefixe{"X", 16}, Prefixe{"%", 2}, Prefixe{"&", 8}}) {
        if (t.starts_with(p.Texte)) {
            base = p.Base;
            t.remove_prefix(p.Texte.size());
            break;
        }
    }
    uint64_t v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, base);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    if (base == 10) {
        if (v > (negatif ? 2147483648u : 2147483647u)) return std::nullopt;
        return static_cast<int32_t>(negatif ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
    }
    if (v > UINT32_MAX) return std::nullopt;
    const uint32_t bits = negatif ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    return static_cast<int32_t>(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Donnees, size_t Taille) {
    const std::string t(reinterpret_cast<const char*>(Donnees), Taille);
    const std::optional<int32_t> v = Lit(t);

    // Blanks and tabs in front never change the result, up to the length limit.
    if (t.size() < 255) {
        Verifie(Lit(" " + t) == v, "a leading blank changes nothing");
        Verifie(Lit("\t" + t) == v, "a leading tab changes nothing");
    }
    // Nothing is skipped at the end.
    Verifie(!Lit(t + " "), "a trailing blank is refused");

    Verifie(v == Attendu(t), "the reading agrees with from_chars under the same rule");

    if (v) {
        Verifie(t.size() <= 255, "texts over 255 bytes are refused");
        Verifie(Lit(std::to_string(*v)) == v, "an accepted value written in decimal reads back");
    }

    // The "$" and "0x" prefixes mean the same.
    const size_t i = t.find_first_not_of(" \t+-");
    if (i != std::string::npos && t[i] == '$' && t.size() < 255) {
        std::string avec0x = t;
        avec0x.replace(i, 1, "0x");
        Verifie(Lit(avec0x) == v, "\"$\" and \"0x\" read the same");
    }
    return 0;
}
