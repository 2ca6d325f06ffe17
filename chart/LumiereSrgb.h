// The linear light of an sRGB channel, as WCAG 2 computes relative luminance
// from it: the formula, and its value for each of the 256 channel values,
// computed from that formula when the program is built.
#pragma once

#include <cmath>

namespace solmarin {

// The linear light of channel value Canal (0 to 255), from 0 to 1.
inline double LumiereLineaire(int Canal) {
    const double c = Canal / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// LumiereLineaire(c) at index c, exactly: looking a channel up costs no pow,
// whose tables would be paged in from the maths library at start-up.
extern const double LumieresLineaires[256];

}  // namespace solmarin
