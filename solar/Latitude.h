// The latitude as the user gives it: decimal degrees in the latitude field,
// half degrees on the slider, radians in every computation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace solmarin {

enum class LectureLatitude {
    Acceptee,       // a number within -90°..+90°, ends included
    HorsLimites,    // a number beyond ±90°
    FormatInvalide  // not a number, or one too large to convert
};

// Reads Texte with LitReel and converts the degrees to radians (value × π ÷
// 180, the product first). Radians is written only when the text is accepted.
LectureLatitude LitLatitude(std::string_view Texte, long double& Radians);

// Keeps a latitude 0.00001 radian (about 0.00057°) away from either pole,
// where the sunrise formulas divide by the cosine of the latitude.
long double LimiteAuxPoles(long double Latitude);

// The slider's position is twice the latitude in degrees, within -180..180.
inline constexpr int PositionMin = -180;
inline constexpr int PositionMax = 180;

// The degrees of a slider position, exactly: Position ÷ 2.
constexpr long double DegresDePosition(int32_t Position) {
    return static_cast<long double>(Position) / 2.0L;
}

// The slider position nearest to Degres: doubled, halves rounded away from
// zero, limited to the slider's range (infinities included). NaN gives 0.
// Whole degrees (the latitude field's) are doubled exactly.
int PositionDeDegres(long double Degres);

// The text of Position ÷ 2 degrees: "45", "45.5", "-0.5", "0", "-90". No
// exponent, no "+", no trailing zeros; always "." as the decimal separator.
std::string TexteDemiDegres(int32_t Position);

}  // namespace solmarin
