// π at the precision of every angle of the program (80-bit), defined once.
#pragma once

#include <numbers>

namespace solmarin {

inline constexpr long double kPi = std::numbers::pi_v<long double>;

}  // namespace solmarin
