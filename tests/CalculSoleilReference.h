// The sun calculator written plainly, in one piece: every sine, cosine and
// tangent taken where the formula names it, the latitude's included, on every
// call. Test and benchmark code only: the library's CalculSoleil, in any of its
// forms, must give these bits.
#pragma once

#include <algorithm>
#include <cmath>

#include "solar/CalculSoleil.h"
#include "solar/Pi.h"

namespace solmarin {

// Computes the sun's height and azimuth at the moment DateJour, and the day's sunrise, sunset and
// solar noon as fractions of a day. Angles are in radians, offsets in hours, and a larger
// Longitude makes noon later, so west is positive. The equation of time E and the declination d
// feed both halves. Latitude must stay off the poles, since its cosine is a divisor. The grouping
// of the operations affects rounding, so rearranging a formula can change the resulting bits.
inline void CalculSoleilReference(long double Latitude, long double Longitude,
                                  long double DecalageHoraire, long double HeureEte,
                                  double DateJour, long double& Hauteur, long double& Azimut,
                                  long double& Lever, long double& Coucher, long double& Zenith) {
    const long double p = Latitude;
    const long double g = AnneeFractionnaire(DateJour);
    const long double E = ((((0.001868L * std::cos(g) + 0.000075L) - 0.032077L * std::sin(g)) -
                            0.014615L * std::cos(g * 2.0L)) -
                           0.040849L * std::sin(g * 2.0L)) *
                          229.18L;
    const long double d = 0.006918L - 0.399912L * std::cos(g) + 0.070257L * std::sin(g) -
                          0.006758L * std::cos(g * 2.0L) + 0.000907L * std::sin(g * 2.0L) -
                          0.002697L * std::cos(g * 3.0L) + 0.00148L * std::sin(g * 3.0L);
    const long double o = DecalageHoraire + HeureEte;
    const long double T = (E - Longitude * 720.0L / kPi) + o * 60.0L;
    const long double f =
        static_cast<long double>(DateJour) - std::trunc(static_cast<long double>(DateJour));
    const long double t = f * 1440.0L + T;
    // Minutes become an hour angle, zero at solar noon: t = 1080 gives 270 - 180 = 90 degrees. A t
    // outside 0..1440 needs no wrapping, because H is only used in sines and cosines.
    const long double H = kPi * (t / 4.0L - 180.0L) / 180.0L;
    const long double s = (std::cos(p) * std::cos(d)) * std::cos(H) + std::sin(p) * std::sin(d);
    // Rounding can push s slightly past 1, where asin would return NaN.
    Hauteur = std::asin(std::clamp(s, -1.0L, 1.0L));
    const long double x = std::cos(p) * std::sin(d) - (std::sin(p) * std::cos(d)) * std::cos(H);
    const long double y = (-std::cos(d)) * std::sin(H);
    long double a = std::atan2(y, x);
    if (a < 0) a = a + kPi * 2.0L;
    Azimut = a;
    const long double c = -0.01453808L / (std::cos(p) * std::cos(d)) - std::tan(d) * std::tan(p);
    // Beyond ±1 there is no arccosine and so no sunrise: at or below -1 the sun stays up, and the
    // times are fixed values.
    if (c <= -1.0L) {
        Lever = 0.0L;
        Coucher = 1.0L;
        Zenith = 0.5L;
    } else if (c >= 1.0L) {
        Lever = 0.0L;
        Coucher = 0.0L;
        Zenith = 0.0L;
    } else {
        const long double H0 = std::acos(c);
        // With Longitude, E and o at zero and H0 = π/2, sunrise is (720 - 360) / 1440 = 0.25 and
        // sunset 0.75.
        Lever = (720.0L + (Longitude - H0) * 720.0L / kPi - E - o * 60.0L) / 1440.0L;
        Coucher = (720.0L + (H0 + Longitude) * 720.0L / kPi - E - o * 60.0L) / 1440.0L;
        Zenith = (720.0L + Longitude * 720.0L / kPi - E - o * 60.0L) / 1440.0L;
    }
}

}  // namespace solmarin
