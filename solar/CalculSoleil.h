// The sun's position and the day's sunrise, solar noon and sunset for a
// latitude and a date serial (NOAA's general solar position method).
#pragma once

namespace solmarin {

// The three kinds of day the calculator reports.
enum class NatureDuJour {
    Ordinaire,    // the sun rises and sets
    JourPolaire,  // the sun does not set
    NuitPolaire   // the sun does not rise
};

// Sunrise, sunset and solar noon of one day, fractions of the day, as the
// calculator gives them. Every reader of the three times (the texts, the
// announcement, the year table) takes them as one value, so their order
// cannot be swapped on the way; build one with designators.
struct JourSoleil {
    long double Lever = 0;
    long double Coucher = 0;
    long double Zenith = 0;
};

// The outputs of a polar day or night. They are exact values that no ordinary
// day produces, so they are recognised by equality.
inline constexpr JourSoleil TripleJourPolaire{.Lever = 0.0L, .Coucher = 1.0L, .Zenith = 0.5L};
inline constexpr JourSoleil TripleNuitPolaire{.Lever = 0.0L, .Coucher = 0.0L, .Zenith = 0.0L};

// The kind of a day from its three times: a polar kind for its exact triple
// only, an ordinary day for any other values. Inline: the year's summary
// classifies each of its days.
constexpr NatureDuJour NatureDuJourDe(const JourSoleil& Jour) {
    const auto est = [&](const JourSoleil& Triple) {
        return Jour.Lever == Triple.Lever && Jour.Coucher == Triple.Coucher &&
               Jour.Zenith == Triple.Zenith;
    };
    if (est(TripleJourPolaire)) return NatureDuJour::JourPolaire;
    if (est(TripleNuitPolaire)) return NatureDuJour::NuitPolaire;
    return NatureDuJour::Ordinaire;
}

// Fractional year γ in radians of a date serial: the days since the midnight
// that starts 1 January of the serial's year, time of day included, less half
// a day, as an angle of a 365-day year. Not brought into [0, 2π).
long double AnneeFractionnaire(double DateJour);

// Latitude and Longitude are in radians (north and west positive),
// DecalageHoraire and HeureEte in hours added to clock time to obtain universal
// time, DateJour a date serial whose fraction is the clock time of Hauteur and
// Azimut. Writes, in this order: the sun's elevation in [-π/2, π/2] and azimuth
// from north through east in [0, 2π), radians; then sunrise, sunset and solar
// noon of the day as fractions of a day, not clamped to [0, 1]. A day on which
// the sun does not set or does not rise gives the exact triple of its kind
// below; NatureDuJourDe tells the three kinds apart.
void CalculSoleil(long double Latitude, long double Longitude, long double DecalageHoraire,
                  long double HeureEte, double DateJour, long double& Hauteur, long double& Azimut,
                  long double& Lever, long double& Coucher, long double& Zenith);

// The computation in two halves that callers may keep: what depends on the
// latitude alone, and what depends on the date, longitude and offsets alone.
// All the sines, cosines and tangents are in these halves; combining them costs
// an arcsine, an arctangent and an arccosine, and gives the bits of the
// five-argument form. A year plot evaluates its latitude once for 366 days.
// For whole days the day half depends only on the days since 1 January, so the
// 366 halves of one leap year serve every year and every latitude as long as
// the longitude and offsets stay the same.
struct LatitudePrecalculee {
    explicit LatitudePrecalculee(long double Latitude);

    long double Sinus;
    long double Cosinus;
    long double Tangente;
};

struct JourPrecalcule {
    JourPrecalcule(long double LongitudeJour, long double DecalageHoraire, long double HeureEte,
                   double DateJour);

    long double Longitude;
    long double EquationDuTemps;  // minutes
    long double DecalageMinutes;  // (DecalageHoraire + HeureEte) × 60
    long double SinusDeclinaison;
    long double CosinusDeclinaison;
    long double TangenteDeclinaison;
    long double SinusAngleHoraire;
    long double CosinusAngleHoraire;
};

void CalculSoleil(const LatitudePrecalculee& Latitude, const JourPrecalcule& Jour,
                  long double& Hauteur, long double& Azimut, long double& Lever,
                  long double& Coucher, long double& Zenith);

}  // namespace solmarin
