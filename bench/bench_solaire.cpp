#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "solar/CalculSoleil.h"
#include "solar/Calendrier.h"
#include "solar/Pi.h"
#include "tests/CalculSoleilReference.h"

namespace solmarin {
namespace {

constexpr int kJoursAnnee = 366;

// 45° N, kept opaque so that no sine of it can be folded at compile time.
long double LatitudeOpaque() {
    long double latitude = 45.0L * kPi / 180.0L;
    benchmark::DoNotOptimize(latitude);
    return latitude;
}

double PremierJanvier() {
    return static_cast<double>(SerieDeDate(2024, 1, 1));
}

// What the year plot keeps: sunrise and sunset of each day in a table, the
// other outputs overwritten day after day.
struct Annee {
    std::array<long double, kJoursAnnee> Lever, Coucher;
    long double Hauteur, Azimut, Zenith;

    void Garde() {
        benchmark::DoNotOptimize(Lever.data());
        benchmark::DoNotOptimize(Coucher.data());
        benchmark::DoNotOptimize(Hauteur);
        benchmark::DoNotOptimize(Azimut);
        benchmark::DoNotOptimize(Zenith);
        benchmark::ClobberMemory();
    }
};

// One call with the five-argument form, the day moving through the year.
void BM_CalculSoleil_UnJour(benchmark::State& state) {
    const long double latitude = LatitudeOpaque();
    const double premier = PremierJanvier();
    long double hauteur, azimut, lever, coucher, zenith;
    int jour = 0;
    for (auto _ : state) {
        CalculSoleil(latitude, 0.0L, 0.0L, 0.0L, premier + jour, hauteur, azimut, lever, coucher,
                     zenith);
        benchmark::DoNotOptimize(lever);
        benchmark::DoNotOptimize(coucher);
        benchmark::DoNotOptimize(zenith);
        benchmark::DoNotOptimize(hauteur);
        benchmark::DoNotOptimize(azimut);
        if (++jour == kJoursAnnee) jour = 0;
    }
}
BENCHMARK(BM_CalculSoleil_UnJour);

// A year of 366 calls of the formulas written plainly: the latitude's
// functions evaluated on every day.
void BM_Annee_FormulesSimples(benchmark::State& state) {
    const double premier = PremierJanvier();
    Annee a;
    for (auto _ : state) {
        const long double latitude = LatitudeOpaque();
        double jour = premier;
        for (size_t i = 0; i < a.Lever.size(); ++i, jour += 1.0) {
            CalculSoleilReference(latitude, 0.0L, 0.0L, 0.0L, jour, a.Hauteur, a.Azimut, a.Lever[i],
                                  a.Coucher[i], a.Zenith);
        }
        a.Garde();
    }
    state.SetItemsProcessed(state.iterations() * kJoursAnnee);
}
BENCHMARK(BM_Annee_FormulesSimples);

// A year drawn afresh (a new date or latitude): the latitude evaluated once,
// every day's half computed.
void BM_Annee_LatitudePrecalculee(benchmark::State& state) {
    const double premier = PremierJanvier();
    Annee a;
    for (auto _ : state) {
        const LatitudePrecalculee latitude(LatitudeOpaque());
        double jour = premier;
        for (size_t i = 0; i < a.Lever.size(); ++i, jour += 1.0) {
            CalculSoleil(latitude, JourPrecalcule(0.0L, 0.0L, 0.0L, jour), a.Hauteur, a.Azimut,
                         a.Lever[i], a.Coucher[i], a.Zenith);
        }
        a.Garde();
    }
    state.SetItemsProcessed(state.iterations() * kJoursAnnee);
}
BENCHMARK(BM_Annee_LatitudePrecalculee);

// The same year at a new latitude, as on each step of a slider drag: the
// year's days were kept from the previous drawing.
void BM_Annee_JoursGardes(benchmark::State& state) {
    const double premier = PremierJanvier();
    std::vector<JourPrecalcule> jours;
    jours.reserve(kJoursAnnee);
    for (int i = 0; i < kJoursAnnee; ++i)
        jours.emplace_back(0.0L, 0.0L, 0.0L, premier + i);
    Annee a;
    for (auto _ : state) {
        const LatitudePrecalculee latitude(LatitudeOpaque());
        for (size_t i = 0; i < a.Lever.size(); ++i) {
            CalculSoleil(latitude, jours[i], a.Hauteur, a.Azimut, a.Lever[i], a.Coucher[i],
                         a.Zenith);
        }
        a.Garde();
    }
    state.SetItemsProcessed(state.iterations() * kJoursAnnee);
}
BENCHMARK(BM_Annee_JoursGardes);

}  // namespace
}  // namespace solmarin
