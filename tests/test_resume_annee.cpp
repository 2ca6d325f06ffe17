#include <gtest/gtest.h>

#include "chart/ResumeAnnee.h"
#include "solar/CalculSoleil.h"
#include "solar/Pi.h"

namespace solmarin {
namespace {

constexpr JourSoleil JourPolaire = TripleJourPolaire;
constexpr JourSoleil NuitPolaire = TripleNuitPolaire;

// A year of twelve-hour days, with the given days changed.
TableAnnee AnneeDe(std::initializer_list<std::pair<int, JourSoleil>> Jours) {
    TableAnnee annee;
    annee.fill({0.25L, 0.75L});
    for (const auto& [i, jour] : Jours)
        annee[static_cast<size_t>(i)] = jour;
    return annee;
}

TEST(ResumeAnnee, LongestAndShortestOrdinaryDays) {
    // Equal days: the first is named. Polar days are not ordinary days and
    // never count as the longest, however long.
    const TableAnnee annee = AnneeDe({{10, {0.2L, 0.9L}},
                                      {20, {0.2L, 0.9L}},
                                      {30, JourPolaire},
                                      {40, {0.45L, 0.55L}},
                                      {50, NuitPolaire}});
    const ResumeAnnee r = ResumeDeLAnnee(annee, 366);
    EXPECT_EQ(r.PlusLong, 10);
    EXPECT_EQ(r.DureePlusLong, 0.9L - 0.2L);
    EXPECT_EQ(r.PlusCourt, 40);
    EXPECT_EQ(r.DureePlusCourt, 0.55L - 0.45L);
    EXPECT_EQ(r.JoursPolaires, (std::vector<Periode>{{30, 30}}));
    EXPECT_EQ(r.NuitsPolaires, (std::vector<Periode>{{50, 50}}));
}

TEST(ResumeAnnee, RunsAtTheEdgesOfTheYear) {
    // A night across the turn of the year is two runs, and in a common year
    // the table's last entry, 1 January of the next year, is left out.
    TableAnnee annee = AnneeDe({});
    for (int i : {0, 1, 2, 362, 363, 364, 365})
        annee[static_cast<size_t>(i)] = NuitPolaire;
    EXPECT_EQ(ResumeDeLAnnee(annee, 365).NuitsPolaires, (std::vector<Periode>{{0, 2}, {362, 364}}));
    EXPECT_EQ(ResumeDeLAnnee(annee, 366).NuitsPolaires, (std::vector<Periode>{{0, 2}, {362, 365}}));
}

TEST(ResumeAnnee, AYearWithoutOrdinaryDays) {
    TableAnnee annee;
    annee.fill(NuitPolaire);
    const ResumeAnnee r = ResumeDeLAnnee(annee, 366);
    EXPECT_EQ(r.PlusLong, -1);
    EXPECT_EQ(r.PlusCourt, -1);
    EXPECT_TRUE(r.JoursPolaires.empty());
    EXPECT_EQ(r.NuitsPolaires, (std::vector<Periode>{{0, 365}}));
}

TEST(ResumeAnnee, RealYears) {
    long double hauteur = 0, azimut = 0, zenith = 0;
    TableAnnee annee;
    // 45° N in 2024: the longest day near the June solstice, the shortest
    // near the December one, no polar day or night.
    CalculeAnnee(45.0L * kPi / 180.0L, annee, hauteur, azimut, zenith);
    ResumeAnnee r = ResumeDeLAnnee(annee, 366);
    EXPECT_NEAR(r.PlusLong, 172, 2);   // 21 June 2024 is day 172 from 1 January
    EXPECT_NEAR(r.PlusCourt, 355, 2);  // 21 December
    EXPECT_TRUE(r.JoursPolaires.empty());
    EXPECT_TRUE(r.NuitsPolaires.empty());
    // 80° S: polar day around the December solstice, split by the turn of the year.
    CalculeAnnee(-80.0L * kPi / 180.0L, annee, hauteur, azimut, zenith);
    r = ResumeDeLAnnee(annee, 366);
    ASSERT_EQ(r.JoursPolaires.size(), 2u);
    EXPECT_EQ(r.JoursPolaires.front().Debut, 0);
    EXPECT_EQ(r.JoursPolaires.back().Fin, 365);
    ASSERT_EQ(r.NuitsPolaires.size(), 1u);
    EXPECT_LT(r.NuitsPolaires[0].Debut, 172);
    EXPECT_GT(r.NuitsPolaires[0].Fin, 172);
}

}  // namespace
}  // namespace solmarin
