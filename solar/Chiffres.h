// Writing of the two-digit fields of date and time texts.
#pragma once

#include <cstdint>
#include <string>

namespace solmarin {

// Appends v in decimal with at least two digits: 5 gives "05", 24 "24".
inline void AjouteDeuxChiffres(std::string& Texte, int64_t v) {
    if (v < 10) Texte += '0';
    Texte += std::to_string(v);
}

}  // namespace solmarin
