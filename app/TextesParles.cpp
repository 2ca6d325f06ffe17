/*
 * Turns the sun's results into the French sentences that the window announces, offers as a day's
 * text and attaches to the chart. The two day texts differ only in their heading and share one
 * function for the results, so their wording stays the same. The year's text is built from a
 * summary of the plotted table, then joined with the chosen day's text after each calculation or
 * selection. Nothing is kept between calls: the caller holds the year's text and passes it back.
 */
#include "app/TextesParles.h"

#include <QStringList>
#include <cmath>
#include <vector>

#include "app/ImageGraph.h"
#include "chart/ResumeAnnee.h"
#include "solar/Calendrier.h"
#include "solar/DateTexte.h"
#include "solar/Pi.h"
#include "solar/TexteHeure.h"

namespace solmarin {

namespace {

QString Date(int64_t Serie) {
    return QString::fromStdString(DateVersTexte(static_cast<double>(Serie)));
}

QString Heure(long double Fraction) {
    return QString::fromStdString(TexteHeure(Fraction));
}

// "du 12/05/2024 au 01/08/2024 et du ..." for runs of days from Premier;
// empty when there is none.
QString Periodes(const std::vector<Periode>& Liste, int64_t Premier) {
    QStringList periodes;
    // Debut and Fin count days from Premier, starting at 0, and both ends are included: with
    // Premier at 1 January 2024, 132 to 213 reads "du 12/05/2024 au 01/08/2024".
    for (const Periode& p : Liste)
        periodes << (p.Debut == p.Fin ? QStringLiteral("le %1").arg(Date(Premier + p.Debut))
                                      : QStringLiteral("du %1 au %2")
                                            .arg(Date(Premier + p.Debut), Date(Premier + p.Fin)));
    return periodes.join(QStringLiteral(" et "));
}

}  // namespace

QString TexteLatitudeParlee(long double Degres) {
    // Rounding comes first so that zero and the hemisphere are judged on the value shown: -0.004
    // becomes "0°", not "0° sud", while 48.5 becomes 4850, then "48,5° nord".
    const double centiemes = std::round(static_cast<double>(Degres) * 100.0);
    if (centiemes == 0) return QStringLiteral("0°");
    QString nombre = QString::number(std::fabs(centiemes) / 100.0, 'f', 2);
    // The two decimals guarantee a point that stops this loop: "90.00" shrinks to "90." and keeps
    // the zero of 90.
    while (nombre.endsWith(u'0'))
        nombre.chop(1);
    if (nombre.endsWith(u'.')) nombre.chop(1);
    nombre.replace(u'.', u',');
    return nombre + (centiemes > 0 ? QStringLiteral("° nord") : QStringLiteral("° sud"));
}

QString TexteValeurCurseur(long double Degres) {
    // Keeps the decimal point, unlike TexteLatitudeParlee; one decimal is enough for half-degree
    // steps.
    return QString::number(static_cast<double>(Degres), 'f', 1);
}

namespace {

// Quoi, then the four results of the day or its polar words.
QString ResultatsDuJour(const QString& Quoi, const JourSoleil& Soleil) {
    const TextesDuJour t = TextesDesResultats(Soleil);
    // For a polar day DureeJour holds the words themselves, so the three times are left out.
    if (t.Polaire) return Quoi + QStringLiteral(" : ") + QString::fromStdString(t.DureeJour);
    return QStringLiteral("%1 : Lever %2, Zénith %3, Coucher %4, Durée du jour %5")
        .arg(Quoi, QString::fromStdString(t.Lever), QString::fromStdString(t.Zenith),
             QString::fromStdString(t.Coucher), QString::fromStdString(t.DureeJour));
}

}  // namespace

QString TexteDuJourParle(double Jour, const JourSoleil& Soleil) {
    return ResultatsDuJour(QString::fromStdString(DateVersTexte(Jour)), Soleil);
}

QString TexteDuJourCopie(double Jour, long double Latitude, const JourSoleil& Soleil) {
    // Latitude arrives in radians, but TexteLatitudeParlee takes degrees.
    const QString quoi = QStringLiteral("%1, latitude %2")
                             .arg(QString::fromStdString(DateVersTexte(Jour)),
                                  TexteLatitudeParlee(Latitude * 180.0L / kPi));
    return ResultatsDuJour(quoi, Soleil);
}

QString DescriptionGraphVide() {
    return QStringLiteral(
               "Le jour et la nuit sur toute l'année à la latitude choisie : les jours de janvier "
               "à décembre de gauche à droite, les heures de minuit en haut à minuit en bas. La "
               "nuit est en bleu marine, le jour en jaune, et un trait rouge marque le jour "
               "choisi. Rien n'est tracé avant le premier calcul : saisissez une latitude et une "
               "date, puis appuyez sur Calculer. Glisser en tenant le bouton gauche de la souris "
               "choisit ensuite un autre jour. ") +
           ImageGraph::AideClavier();
}

QString DescriptionAnneeTracee(const TableAnnee& Annee, uint16_t An, long double Latitude) {
    const SerieJour premier = SerieDeDate(An, 1, 1);
    // 365 or 366, so in a common year the table's last entry stays out of the summary.
    const int jours = static_cast<int>(SerieDeDate(An, 12, 31) - premier) + 1;
    const long double degres = Latitude * 180.0L / kPi;

    const ResumeAnnee resume = ResumeDeLAnnee(Annee, jours);
    const QString jourPolaire = Periodes(resume.JoursPolaires, premier);
    const QString nuitPolaire = Periodes(resume.NuitsPolaires, premier);

    QStringList phrases;
    phrases
        << QStringLiteral("Année %1 à la latitude %2.").arg(An).arg(TexteLatitudeParlee(degres));
    // A polar period replaces the extreme day on its own side only; a negative index leaves that
    // sentence out.
    if (!jourPolaire.isEmpty())
        phrases << QStringLiteral("Jour permanent %1.").arg(jourPolaire);
    else if (resume.PlusLong >= 0)
        phrases << QStringLiteral("Jour le plus long : %1, %2 de jour.")
                       .arg(Date(premier + resume.PlusLong), Heure(resume.DureePlusLong));
    if (!nuitPolaire.isEmpty())
        phrases << QStringLiteral("Nuit permanente %1.").arg(nuitPolaire);
    else if (resume.PlusCourt >= 0)
        phrases << QStringLiteral("Jour le plus court : %1, %2 de jour.")
                       .arg(Date(premier + resume.PlusCourt), Heure(resume.DureePlusCourt));
    return phrases.join(u' ');
}

QString DescriptionGraphAnnee(const QString& AnneeTracee, const QString& JourChoisi) {
    // The marker is filled before the joining, so the year's text is never searched for markers.
    return AnneeTracee + QStringLiteral(" Jour choisi, marqué en rouge : %1. ").arg(JourChoisi) +
           ImageGraph::AideClavier();
}

}  // namespace solmarin
