#include "chart/Annee.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "solar/CalculSoleil.h"
#include "solar/Calendrier.h"

namespace solmarin {

namespace {

// Named one by one: the whole namespace would bring Geometrie::Hauteur, which
// the calculator's output parameter of the same name would hide.
using Geometrie::BasTrace;
using Geometrie::GaucheTrace;
using Geometrie::HautTrace;
using Geometrie::Largeur;

// Far beyond any row a line could need, far inside int.
constexpr long double kLignesMax = 4.0e6L;

void TraceDansLeTrace(Toile& Canevas, int x, int y1, int y2, QRgb Couleur) {
    Canevas.TraceVerticale(x, y1, y2, Couleur, HautTrace, BasTrace);
}

// The date's half of the calculation sees a day only through its count of
// days since 1 January (the fractional year) and its time of day. At midnight,
// with no longitude and no clock offset, day i of every year gives the same
// bits, so the 366 halves are computed once for the whole run.
const std::vector<JourPrecalcule>& JoursDeLAnnee() {
    static const std::vector<JourPrecalcule> jours = [] {
        const double premier = static_cast<double>(SerieDeDate(2000, 1, 1));
        std::vector<JourPrecalcule> v;
        v.reserve(JoursAnnee);
        for (int i = 0; i < JoursAnnee; ++i)
            v.emplace_back(0.0L, 0.0L, 0.0L, premier + i);
        return v;
    }();
    return jours;
}

}  // namespace

void CalculeAnnee(long double Latitude, TableAnnee& Annee, long double& Hauteur,
                  long double& Azimut, long double& Zenith) {
    // The latitude's sine, cosine and tangent are the same on every day.
    const LatitudePrecalculee latitude(Latitude);
    const std::vector<JourPrecalcule>& jours = JoursDeLAnnee();
    for (size_t i = 0; i < Annee.size(); ++i) {
        JourSoleil& jour = Annee[i];
        CalculSoleil(latitude, jours[i], Hauteur, Azimut, jour.Lever, jour.Coucher, jour.Zenith);
    }
    Zenith = Annee.back().Zenith;
}

int LigneDuMoment(long double Fraction) {
    // rint rounds in the current mode, ties to even by default, exactly as
    // nearbyint does; unlike nearbyint it compiles to one instruction instead
    // of a library call that saves and restores the floating-point state.
    const long double r = std::rint(240.0L * Fraction);
    if (std::isnan(r)) return HautTrace;
    return HautTrace + static_cast<int>(std::clamp(r, -kLignesMax, kLignesMax));
}

void DessineAnnee(Toile& Canevas, const TableAnnee& Annee, IndiceJour JourSel) {
    Canevas.RempliRectangle(GaucheTrace, HautTrace, Largeur, BasTrace, Jaune);
    // Night before sunrise: from midnight down to the sunrise row, excluded.
    int x = GaucheTrace;
    for (const JourSoleil& jour : Annee)
        TraceDansLeTrace(Canevas, x++, HautTrace, LigneDuMoment(jour.Lever), Marine);
    // Night after sunset: from the sunset row down to the next midnight.
    x = GaucheTrace;
    for (const JourSoleil& jour : Annee)
        TraceDansLeTrace(Canevas, x++, LigneDuMoment(jour.Coucher), BasTrace, Marine);
    DessineMarqueur(Canevas, Annee, JourSel, Rouge);
}

void DessineMarqueur(Toile& Canevas, const TableAnnee& Annee, IndiceJour JourSel, QRgb Couleur) {
    if (JourSel < 0 || JourSel >= JoursAnnee) return;
    const JourSoleil& jour = Annee[static_cast<size_t>(JourSel)];
    TraceDansLeTrace(Canevas, GaucheTrace + JourSel, LigneDuMoment(jour.Lever),
                     LigneDuMoment(jour.Coucher), Couleur);
}

}  // namespace solmarin
