// The year table (sunrise and sunset of each day of a year) and its plot:
// night in navy, day in yellow, one pixel column per day, and the red marker
// of the chosen day.
#pragma once

#include <array>
#include <cstdint>

#include "chart/Toile.h"
#include "solar/CalculSoleil.h"

namespace solmarin {

// Entry i is the day i days after 1 January. Entry 365 is 31 December of a
// leap year, or 1 January of the next year; its column (x 385) lies just
// outside the picture. That is deliberate: one table size serves every year,
// the table stays equal to 366 single calculations, and a drag just right of
// the chart still picks 31 December of a leap year. Its lines are clipped
// away, and its marker is never seen.
inline constexpr int JoursAnnee = 366;
// A day's place in the year's table, 0 to 365: not a day serial.
using IndiceJour = int32_t;
using TableAnnee = std::array<JourSoleil, JoursAnnee>;

// Fills Annee with the sun of the 366 days from 1 January at Latitude
// (radians), exactly as 366 calls of CalculSoleil at midnight with no
// longitude or offset. The year does not matter: the calculator sees a day
// only through its count of days since 1 January. Hauteur, Azimut and Zenith
// receive the last day's values too.
void CalculeAnnee(long double Latitude, TableAnnee& Annee, long double& Hauteur,
                  long double& Azimut, long double& Zenith);

// Row of a fraction of a day: 16 + 240·f rounded to the nearest, ties to even.
// Sunrises before midnight and sunsets after it fall outside the plot area.
// Non-finite or absurd values are held to a few million rows either way (NaN
// reads as midnight) so that the row always fits an int; the plot is clipped.
int LigneDuMoment(long double Fraction);

// Paints the plot area: yellow, then the morning night of every day, then the
// evening night of every day in navy, then the red marker of day JourSel.
// Everything is clipped to the plot area, rows 16 to 255, so that the band row
// and the bottom strip of the frame stay as they are.
void DessineAnnee(Toile& Canevas, const TableAnnee& Annee, IndiceJour JourSel);

// Draws the day part of column JourSel (rows of sunrise up to, not including,
// sunset) in Couleur, clipped to the plot area: red marks the chosen day,
// yellow erases the marker. Does nothing for an index outside the table.
void DessineMarqueur(Toile& Canevas, const TableAnnee& Annee, IndiceJour JourSel, QRgb Couleur);

}  // namespace solmarin
