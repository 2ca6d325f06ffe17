#include "app/Accessibilite.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/ImageGraph.h"
#include "app/TForm1.h"

namespace solmarin {

namespace {

// "Lever du soleil :" is announced "Lever du soleil".
QString SansDeuxPoints(const QString& Texte) {
    QString nom = Texte;
    if (nom.endsWith(QLatin1Char(':'))) nom.chop(1);
    return nom.trimmed();
}

void NommeSelonLabel(QLabel* Label, QWidget* Champ) {
    Label->setBuddy(Champ);
    Champ->setAccessibleName(SansDeuxPoints(Label->text()));
}

}  // namespace

void NommeControles(TForm1& f) {
    NommeSelonLabel(f.Label1, f.edLat);
    NommeSelonLabel(f.Label3, f.edDat);
    NommeSelonLabel(f.Label5, f.edLS);
    NommeSelonLabel(f.Label6, f.edZS);
    NommeSelonLabel(f.Label7, f.edCS);
    NommeSelonLabel(f.Label2, f.edDJ);
    f.edLat->setAccessibleDescription(
        QStringLiteral("En degrés décimaux, positive au nord, avec un point : xx.xx"));
    f.edDat->setAccessibleDescription(QStringLiteral("Jour, mois et année : jj/mm/aaaa"));

    f.Calculer->setAccessibleName(f.Calculer->text());
    f.Calculer->setAccessibleDescription(
        QStringLiteral("Calcule le lever, le zénith et le coucher du soleil et la durée du "
                       "jour, et trace le graphique de l'année"));

    f.CurLat->setAccessibleName(QStringLiteral("Latitude (curseur)"));
    f.CurLat->setAccessibleDescription(
        QStringLiteral("Un cran vaut un demi-degré de latitude ; le nord est en haut. "
                       "Chaque mouvement refait le calcul."));

    f.Graph->setAccessibleName(QStringLiteral("Graphique jour et nuit"));
    f.Graph->setAccessibleDescription(QStringLiteral(
        "Le jour et la nuit sur toute l'année à la latitude choisie : les jours de janvier à "
        "décembre de gauche à droite, les heures de minuit en haut à minuit en bas. La nuit "
        "est en bleu marine, le jour en jaune, et un trait rouge marque le jour choisi. "
        "Glisser en tenant le bouton gauche de la souris choisit un autre jour."));

    // The arrow only leads the eye from the latitude field to the slider.
    f.Image1->setAccessibleName(QString());
}

}  // namespace solmarin
