/*
 * Looks up the luminance of two colours in LumieresLineaires, compares them as a contrast ratio,
 * and finds a readable colour by mixing the wanted one towards white and black in growing steps
 * until a mix passes.
 */
#include "chart/Contraste.h"

#include <algorithm>
#include <cmath>

#include "chart/LumiereSrgb.h"

namespace solmarin {

namespace {

// Relative luminance of an sRGB colour (WCAG 2).
double Luminance(QColor Couleur) {
    return 0.2126 * LumieresLineaires[Couleur.red()] + 0.7152 * LumieresLineaires[Couleur.green()] +
           0.0722 * LumieresLineaires[Couleur.blue()];
}

QColor Melange(QColor De, QColor Vers, double Part) {
    const auto canal = [Part](int a, int b) {
        // Rounded, not truncated: 0 towards 255 at Part 1/64 is 3.98, giving 4.
        return static_cast<int>(std::lround(a + (b - a) * Part));
    };
    return QColor(canal(De.red(), Vers.red()), canal(De.green(), Vers.green()),
                  canal(De.blue(), Vers.blue()));
}

}  // namespace

double RapportContraste(QColor Premiere, QColor Seconde) {
    const double a = Luminance(Premiere);
    const double b = Luminance(Seconde);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor CouleurLisible(QColor Voulue, QColor Support) {
    if (RapportContraste(Voulue, Support) >= ContrasteVise) return Voulue;
    // The smallest step towards white or black that is readable; the
    // extreme with the better contrast when neither is.
    constexpr int Pas = 64;
    for (int i = 1; i <= Pas; ++i) {
        const double part = static_cast<double>(i) / Pas;
        // White comes first, so it wins when both mixes pass at the same step.
        for (const QColor extreme : {QColor(Qt::white), QColor(Qt::black)}) {
            const QColor essai = Melange(Voulue, extreme, part);
            if (RapportContraste(essai, Support) >= ContrasteVise) return essai;
        }
    }
    // Reached when even pure white and black, tried at part 1, miss ContrasteVise: a Support of
    // luminance between 0.125 and 0.25. The better one still gives about 4.58 or more, above
    // ContrasteLisible.
    return RapportContraste(Qt::white, Support) >= RapportContraste(Qt::black, Support)
               ? QColor(Qt::white)
               : QColor(Qt::black);
}

}  // namespace solmarin
