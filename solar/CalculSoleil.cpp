#include "solar/CalculSoleil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "solar/Calendrier.h"
#include "solar/Pi.h"

// Every expression keeps the order and grouping of the published method, in
// 80-bit arithmetic, so the results do not depend on how a compiler might
// regroup it. Splitting the work between the latitude and the day only moves
// whole subexpressions: each is still evaluated once, on the same operands.

namespace solmarin {

namespace {

void EcritLeTriple(const JourSoleil& Triple, long double& Lever, long double& Coucher,
                   long double& Zenith) {
    Lever = Triple.Lever;
    Coucher = Triple.Coucher;
    Zenith = Triple.Zenith;
}

}  // namespace

long double AnneeFractionnaire(double DateJour) {
    // Serials beyond the calendar have no year and give NaN. The day is the
    // whole part taken toward zero, as for the date texts, so a
    // negative serial's fraction counts back from its day's midnight.
    long double J = std::numeric_limits<long double>::quiet_NaN();
    if (std::fabs(DateJour) <= SerieMaxCalendrier) {
        J = static_cast<long double>(
            SerieDuPremierJanvier(static_cast<SerieJour>(std::trunc(DateJour))));
    }
    const long double N = static_cast<long double>(DateJour) - J;
    // The Fourier series were fitted to a 365-day year. Leap years keep the same
    // divisor, so one day count always gives the same γ whatever the year, and
    // 31 December of a leap year lands a whole turn past 1 January.
    return (N - 0.5L) * (kPi * 2.0L) / 365.0L;
}

LatitudePrecalculee::LatitudePrecalculee(long double Latitude)
    : Sinus(std::sin(Latitude)), Cosinus(std::cos(Latitude)), Tangente(std::tan(Latitude)) {}

JourPrecalcule::JourPrecalcule(long double LongitudeJour, long double DecalageHoraire,
                               long double HeureEte, double DateJour)
    : Longitude(LongitudeJour) {
    const long double g = AnneeFractionnaire(DateJour);

    // How far the true sun runs ahead of the mean sun, in minutes.
    const long double E = ((((0.001868L * std::cos(g) + 0.000075L) - 0.032077L * std::sin(g)) -
                            0.014615L * std::cos(g * 2.0L)) -
                           0.040849L * std::sin(g * 2.0L)) *
                          229.18L;
    const long double d = 0.006918L - 0.399912L * std::cos(g) + 0.070257L * std::sin(g) -
                          0.006758L * std::cos(g * 2.0L) + 0.000907L * std::sin(g * 2.0L) -
                          0.002697L * std::cos(g * 3.0L) + 0.00148L * std::sin(g * 3.0L);

    const long double o = DecalageHoraire + HeureEte;
    // 720/π minutes of time per radian of longitude (4 minutes per degree).
    const long double T = (E - LongitudeJour * 720.0L / kPi) + o * 60.0L;
    const long double f =
        static_cast<long double>(DateJour) - std::trunc(static_cast<long double>(DateJour));
    const long double t = f * 1440.0L + T;
    const long double H = kPi * (t / 4.0L - 180.0L) / 180.0L;

    EquationDuTemps = E;
    DecalageMinutes = o * 60.0L;
    SinusDeclinaison = std::sin(d);
    CosinusDeclinaison = std::cos(d);
    TangenteDeclinaison = std::tan(d);
    SinusAngleHoraire = std::sin(H);
    CosinusAngleHoraire = std::cos(H);
}

void CalculSoleil(const LatitudePrecalculee& Latitude, const JourPrecalcule& Jour,
                  long double& Hauteur, long double& Azimut, long double& Lever,
                  long double& Coucher, long double& Zenith) {
    const long double s = (Latitude.Cosinus * Jour.CosinusDeclinaison) * Jour.CosinusAngleHoraire +
                          Latitude.Sinus * Jour.SinusDeclinaison;
    // s is a cosine; rounding could push it a hair past ±1 where asin has no value.
    Hauteur = std::asin(std::clamp(s, -1.0L, 1.0L));

    const long double x = Latitude.Cosinus * Jour.SinusDeclinaison -
                          (Latitude.Sinus * Jour.CosinusDeclinaison) * Jour.CosinusAngleHoraire;
    const long double y = (-Jour.CosinusDeclinaison) * Jour.SinusAngleHoraire;
    long double a = std::atan2(y, x);
    if (a < 0) a = a + kPi * 2.0L;
    Azimut = a;

    // Sunrise and sunset are taken at a zenith distance of 90.833°, whose cosine
    // is the constant: the sun's upper edge seen through the refraction at the horizon.
    const long double c = -0.01453808L / (Latitude.Cosinus * Jour.CosinusDeclinaison) -
                          Jour.TangenteDeclinaison * Latitude.Tangente;
    if (c <= -1.0L) {
        EcritLeTriple(TripleJourPolaire, Lever, Coucher, Zenith);
    } else if (c >= 1.0L) {
        EcritLeTriple(TripleNuitPolaire, Lever, Coucher, Zenith);
    } else {
        // Not wrapped into [0, 1]: close to a polar circle the sun can rise before
        // the day's midnight or set after the next one, by up to the equation of time.
        const long double H0 = std::acos(c);
        const long double l = Jour.Longitude;
        const long double E = Jour.EquationDuTemps;
        const long double o60 = Jour.DecalageMinutes;
        Lever = (720.0L + (l - H0) * 720.0L / kPi - E - o60) / 1440.0L;
        Coucher = (720.0L + (H0 + l) * 720.0L / kPi - E - o60) / 1440.0L;
        Zenith = (720.0L + l * 720.0L / kPi - E - o60) / 1440.0L;
    }
}

void CalculSoleil(long double Latitude, long double Longitude, long double DecalageHoraire,
                  long double HeureEte, double DateJour, long double& Hauteur, long double& Azimut,
                  long double& Lever, long double& Coucher, long double& Zenith) {
    CalculSoleil(LatitudePrecalculee(Latitude),
                 JourPrecalcule(Longitude, DecalageHoraire, HeureEte, DateJour), Hauteur, Azimut,
                 Lever, Coucher, Zenith);
}

}  // namespace solmarin
