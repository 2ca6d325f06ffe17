#include "chart/Annee.h"

#include <algorithm>
#include <cmath>

#include "solar/CalculSoleil.h"

namespace solmarin {

namespace {

using namespace Geometrie;

// Far beyond any row a line could need, far inside int.
constexpr long double kLignesMax = 4.0e6L;

void TraceDansLeTrace(Toile& Graph, int x, int y1, int y2, QRgb Couleur) {
    Graph.TraceVerticale(x, y1, y2, Couleur, HautTrace, BasTrace);
}

}  // namespace

void CalculeAnnee(long double Latitude, int32_t PremierJour, TableAnnee& Annee,
                  long double& Hauteur, long double& Azimut, long double& Zenith) {
    // The latitude's sine, cosine and tangent are the same on every day.
    const LatitudePrecalculee latitude(Latitude);
    for (int i = 0; i < JoursAnnee; ++i) {
        const JourPrecalcule jour(0.0L, 0.0L, 0.0L, static_cast<double>(PremierJour) + i);
        CalculSoleil(latitude, jour, Hauteur, Azimut, Annee[i].Lever, Annee[i].Coucher, Zenith);
    }
}

int LigneDuMoment(long double Fraction) {
    const long double r = std::nearbyint(240.0L * Fraction);
    if (std::isnan(r)) return HautTrace;
    return HautTrace + static_cast<int>(std::clamp(r, -kLignesMax, kLignesMax));
}

void DessineAnnee(Toile& Graph, const TableAnnee& Annee, int32_t JourSel) {
    Graph.RempliRectangle(GaucheTrace, HautTrace, Largeur, BasTrace, Jaune);
    // Night before sunrise: from midnight down to the sunrise row, excluded.
    for (int i = 0; i < JoursAnnee; ++i)
        TraceDansLeTrace(Graph, GaucheTrace + i, HautTrace, LigneDuMoment(Annee[i].Lever), Marine);
    // Night after sunset: from the sunset row down to the next midnight.
    for (int i = 0; i < JoursAnnee; ++i)
        TraceDansLeTrace(Graph, GaucheTrace + i, LigneDuMoment(Annee[i].Coucher), BasTrace, Marine);
    DessineMarqueur(Graph, Annee, JourSel, Rouge);
}

void DessineMarqueur(Toile& Graph, const TableAnnee& Annee, int32_t JourSel, QRgb Couleur) {
    if (JourSel < 0 || JourSel >= JoursAnnee) return;
    const JourSoleil& jour = Annee[static_cast<size_t>(JourSel)];
    TraceDansLeTrace(Graph, GaucheTrace + JourSel, LigneDuMoment(jour.Lever),
                     LigneDuMoment(jour.Coucher), Couleur);
}

}  // namespace solmarin
