/*
 * Reduces a year's table to its extreme ordinary days and its polar runs: the days are first
 * sorted into kinds, then one pass compares the lengths of ordinary days and two scans group the
 * polar ones.
 */
#include "chart/ResumeAnnee.h"

#include <algorithm>
#include <array>

namespace solmarin {

namespace {

using NaturesDesJours = std::array<NatureDuJour, JoursAnnee>;

// The runs of days of kind Quoi among the first Jours entries.
std::vector<Periode> Periodes(const NaturesDesJours& Natures, int Jours, NatureDuJour Quoi) {
    const auto est = [&](int i) { return Natures[static_cast<size_t>(i)] == Quoi; };
    std::vector<Periode> periodes;
    for (int i = 0; i < Jours;) {
        if (!est(i)) {
            ++i;
            continue;
        }
        int fin = i;
        // fin stops on the run's last day, since a Periode includes both ends: matching days 3, 4
        // and 5 give {3, 5}, and the scan resumes at 6. The bound is tested first so that est
        // never reads past Jours.
        while (fin + 1 < Jours && est(fin + 1))
            ++fin;
        periodes.push_back({i, fin});
        i = fin + 1;
    }
    return periodes;
}

}  // namespace

ResumeAnnee ResumeDeLAnnee(const TableAnnee& Annee, int Jours) {
    Jours = std::clamp(Jours, 0, JoursAnnee);
    // Each day's kind, decided once for the three uses below.
    NaturesDesJours natures{};
    for (int i = 0; i < Jours; ++i)
        natures[static_cast<size_t>(i)] = NatureDuJourDe(Annee[static_cast<size_t>(i)]);
    ResumeAnnee resume;
    const auto duree = [&](int i) {
        return Annee[static_cast<size_t>(i)].Coucher - Annee[static_cast<size_t>(i)].Lever;
    };
    for (int i = 0; i < Jours; ++i) {
        if (natures[static_cast<size_t>(i)] != NatureDuJour::Ordinaire) continue;
        // The test for -1 must come first, or duree would index the table with it.
        if (resume.PlusLong < 0 || duree(i) > duree(resume.PlusLong)) resume.PlusLong = i;
        if (resume.PlusCourt < 0 || duree(i) < duree(resume.PlusCourt)) resume.PlusCourt = i;
    }
    // The first ordinary day sets both indices, so testing one covers both.
    if (resume.PlusLong >= 0) {
        resume.DureePlusLong = duree(resume.PlusLong);
        resume.DureePlusCourt = duree(resume.PlusCourt);
    }
    resume.JoursPolaires = Periodes(natures, Jours, NatureDuJour::JourPolaire);
    resume.NuitsPolaires = Periodes(natures, Jours, NatureDuJour::NuitPolaire);
    return resume;
}

}  // namespace solmarin
