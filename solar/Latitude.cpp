#include "solar/Latitude.h"

#include <algorithm>
#include <cmath>

#include "solar/LitReel.h"
#include "solar/Pi.h"

namespace solmarin {

namespace {

constexpr long double kMargePolaire = 0.00001L;

}  // namespace

LectureLatitude LitLatitude(std::string_view Texte, long double& Radians) {
    long double degres = 0.0L;
    if (!LitReel(Texte, degres)) return LectureLatitude::FormatInvalide;
    const long double r = degres * kPi / 180.0L;
    // Degrees near the top of the long double range overflow when multiplied
    // by π: an arithmetic error, reported like a text that is not a number.
    if (!std::isfinite(r)) return LectureLatitude::FormatInvalide;
    if (r > kPi / 2.0L || r < -kPi / 2.0L) return LectureLatitude::HorsLimites;
    Radians = r;
    return LectureLatitude::Acceptee;
}

long double LimiteAuxPoles(long double Latitude) {
    if (Latitude > kPi / 2.0L - kMargePolaire) Latitude = kPi / 2.0L - kMargePolaire;
    if (Latitude < -kPi / 2.0L + kMargePolaire) Latitude = -kPi / 2.0L + kMargePolaire;
    return Latitude;
}

int PositionDeDegres(long double Degres) {
    if (std::isnan(Degres)) return 0;
    // Clamped before rounding, so that a huge value cannot overflow lround.
    const long double position = std::clamp(Degres * 2.0L, static_cast<long double>(PositionMin),
                                            static_cast<long double>(PositionMax));
    return static_cast<int>(std::lround(position));
}

std::string TexteDemiDegres(int32_t Position) {
    // Half of an integer is whole or ends in .5; written from the integer so
    // that no locale or float formatting takes part.
    const int64_t p = Position;
    const int64_t entier = p / 2;  // toward zero: -1 gives 0, written "-0.5"
    std::string texte = (p < 0 && entier == 0) ? "-0" : std::to_string(entier);
    if (p % 2 != 0) texte += ".5";
    return texte;
}

}  // namespace solmarin
