// Reading of whole numbers typed by the user: the date fields and the
// latitude field (to move the slider) share this one rule.
#pragma once

#include <cstdint>
#include <string_view>

namespace solmarin {

// Reads Texte as a 32-bit signed integer. Leading spaces and tabs are skipped;
// then an optional sign, an optional base prefix ("$", "x", "X", "0x", "0X"
// hexadecimal, "%" binary, "&" octal) and digits of that base up to the end.
// A decimal value must fit int32; another base may use all 32 bits and is read
// as two's complement ("$FFFFFFFF" is -1). Texts over 255 bytes are refused.
// Returns false, leaving Valeur untouched, when the text is not such a number.
bool LitEntier(std::string_view Texte, int32_t& Valeur);

}  // namespace solmarin
