#include "solar/Calendrier.h"

namespace solmarin {

namespace {

// Serial of 1 January 1970 (the civil epoch the conversions below count from).
constexpr int64_t kSerie1970 = 25569;

constexpr int64_t DivPlancher(int64_t a, int64_t b) {
    return (a >= 0 ? a : a - (b - 1)) / b;
}

}  // namespace

bool EstBissextile(int64_t An) {
    return An % 4 == 0 && (An % 100 != 0 || An % 400 == 0);
}

int JoursDuMois(int64_t An, int Mois) {
    static constexpr int kJours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Mois < 1 || Mois > 12) return 0;
    return Mois == 2 && EstBissextile(An) ? 29 : kJours[Mois - 1];
}

bool DateValide(int64_t An, int Mois, int Jour) {
    return An >= 1 && An <= 9999 && Mois >= 1 && Mois <= 12 && Jour >= 1 &&
           Jour <= JoursDuMois(An, Mois);
}

// Days from civil, counted in 400-year eras that start on 1 March, so that the
// leap day is the last day of its year (H. Hinnant's algorithm).
SerieJour SerieDeDate(int64_t An, int Mois, int Jour) {
    const int64_t a = Mois <= 2 ? An - 1 : An;
    const int64_t ere = DivPlancher(a, 400);
    const int64_t anDEre = a - ere * 400;  // 0..399
    const int64_t jourDAn = (153 * (Mois > 2 ? Mois - 3 : Mois + 9) + 2) / 5 + Jour - 1;
    const int64_t jourDEre = anDEre * 365 + anDEre / 4 - anDEre / 100 + jourDAn;
    return ere * 146097 + jourDEre - 719468 + kSerie1970;
}

DateCivile DateDeSerie(SerieJour Serie) {
    const int64_t z = Serie - kSerie1970 + 719468;
    const int64_t ere = DivPlancher(z, 146097);
    const int64_t jourDEre = z - ere * 146097;  // 0..146096
    const int64_t anDEre =
        (jourDEre - jourDEre / 1460 + jourDEre / 36524 - jourDEre / 146096) / 365;
    const int64_t jourDAn = jourDEre - (365 * anDEre + anDEre / 4 - anDEre / 100);
    const int64_t mp = (5 * jourDAn + 2) / 153;  // 0 = March
    DateCivile d;
    d.Jour = static_cast<int>(jourDAn - (153 * mp + 2) / 5 + 1);
    d.Mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.An = anDEre + ere * 400 + (d.Mois <= 2 ? 1 : 0);
    return d;
}

SerieJour SerieDuPremierJanvier(SerieJour Serie) {
    return SerieDeDate(DateDeSerie(Serie).An, 1, 1);
}

SerieJour MemeJourAutreMois(SerieJour Serie, int64_t Mois) {
    const DateCivile d = DateDeSerie(Serie);
    // Months counted from January of year 0, split back with the floor so that
    // years before 1 stay on the same calendar.
    const int64_t mois = d.An * 12 + (d.Mois - 1) + Mois;
    const int64_t an = DivPlancher(mois, 12);
    const int m = static_cast<int>(mois - an * 12) + 1;
    return SerieDeDate(an, m, d.Jour < JoursDuMois(an, m) ? d.Jour : JoursDuMois(an, m));
}

}  // namespace solmarin
