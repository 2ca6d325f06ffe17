// The year at a glance, read off its table: the longest and the shortest day
// that has both a sunrise and a sunset, and the runs of polar day and polar
// night. The chart's description says it in words.
#pragma once

#include <vector>

#include "chart/Annee.h"

namespace solmarin {

// A run of consecutive days of the table, first and last index included.
struct Periode {
    int Debut = 0;
    int Fin = 0;
    bool operator==(const Periode&) const = default;
};

struct ResumeAnnee {
    // Indices of the longest and the shortest ordinary day, the first of
    // equal days; -1 when the year has no ordinary day.
    int PlusLong = -1;
    int PlusCourt = -1;
    // Their lengths, sunset less sunrise, in fractions of a day.
    long double DureePlusLong = 0;
    long double DureePlusCourt = 0;
    std::vector<Periode> JoursPolaires;
    std::vector<Periode> NuitsPolaires;
};

// The summary of the first Jours entries of Annee (365 or 366: the table's
// last entry belongs to the next year in a common year).
ResumeAnnee ResumeDeLAnnee(const TableAnnee& Annee, int Jours);

}  // namespace solmarin
