// What the window tests expect to see, written out here rather than taken
// from the program, so that a changed text or bound fails the tests.
#pragma once

#include <QString>

#include "solar/Pi.h"

namespace solmarin::attendu {

// The bound of a kept latitude: π/2 less the pole margin.
inline constexpr long double kBornePolaire = kPi / 2.0L - 0.00001L;

inline const QString kHorsLimites =
    QStringLiteral("La latitude doit être comprise entre -90° et +90°");
inline const QString kFormat = QStringLiteral("Utilisez le format \"degrés décimaux\".");
inline const QString kDateErronee = QStringLiteral("Date erronée");

}  // namespace solmarin::attendu
