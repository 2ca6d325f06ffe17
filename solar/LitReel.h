// Reading of the decimal numbers typed by the user (the latitude in degrees).
// The rule is the program's own, the same under every locale.
#pragma once

#include <string_view>

namespace solmarin {

// Reads Texte as a real number. Bytes 0 to 32 are first trimmed from both ends;
// what remains must be an optional sign, digits with at most one "." among or
// after them (at least one digit in all), then optionally "e" or "E", an
// optional sign and at least one digit. A "," anywhere, an empty text and a
// trimmed text of 256 bytes or more are refused, and so is a value too large
// for a long double. A value too small for one reads as zero.
// Returns false, leaving Valeur untouched, when the text is refused.
bool LitReel(std::string_view Texte, long double& Valeur);

}  // namespace solmarin
