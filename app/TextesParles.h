// The texts screen readers are told after each calculation and selection
// (the announcer, app/Annonceur.h, publishes them), the texts they read for
// the slider and the chart, and the results line the chart's menu copies.
#pragma once

#include <QString>
#include <cstdint>

#include "chart/Annee.h"

namespace solmarin {

// A latitude in degrees as it is spoken: "48,5° nord", "33,5° sud", "0°";
// rounded to the hundredth, with a decimal comma.
QString TexteLatitudeParlee(long double Degres);

// The slider's value as screen readers speak it: the degrees with one decimal
// and a point, "45.5", "45.0", "-0.5", as Orca formats a value whose step is
// 0.5 (one decimal place); the same text on every Qt and Orca.
QString TexteValeurCurseur(long double Degres);

// The date and the four results of a day, or its polar words:
// "21/06/2024 : Lever 03:55:57, Zénith 12:01:26, Coucher 20:06:55, Durée du jour 16:10:57".
QString TexteDuJourParle(double Jour, const JourSoleil& Soleil);

// The line the chart's menu copies for the shown day: its date, the latitude
// (radians) and the four results or the polar words, in the same words as
// TexteDuJourParle: "21/06/2024, latitude 48,85° nord : Lever 03:55:57, ...".
QString TexteDuJourCopie(double Jour, long double Latitude, const JourSoleil& Soleil);

// The chart's text alternative before anything has been plotted.
QString DescriptionGraphVide();

// What the chart says of a plotted year: the year and the latitude, the
// longest and the shortest day or the spans of polar day and polar night.
// Made once per plot; a new selected day does not change it.
QString DescriptionAnneeTracee(const TableAnnee& Annee, uint16_t An, long double Latitude);

// The chart's text alternative after a plot: the year's description
// (DescriptionAnneeTracee), the selected day (JourChoisi, the text
// TexteDuJourParle gives for it) and the chart's keys.
QString DescriptionGraphAnnee(const QString& AnneeTracee, const QString& JourChoisi);

}  // namespace solmarin
