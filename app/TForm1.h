// The one window of the program: the latitude and date inputs, the four
// result fields, the latitude slider and the day/night chart.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "chart/Annee.h"
#include "solar/Calendrier.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace solmarin {

class Annonceur;
class ImageGraph;
class SuiviBureau;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // Controls, in their creation (and stacking) order.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* edLat;
    QLineEdit* edDJ;
    QLineEdit* edDat;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLineEdit* edLS;
    QLineEdit* edZS;
    QLineEdit* edCS;
    QPushButton* Calculer;
    ImageGraph* Graph;
    QLabel* Label4;
    QLabel* Label8;
    QSlider* CurLat;
    QLabel* Image1;
    // Not a control: what screen readers hear after each new result, once
    // the window has been quiet for a moment (an announcement of the window
    // with Qt 6.8, a hidden notification before). Created after the
    // controls, never shown.
    solmarin::Annonceur* Annonceur;

    // State, all zero when the window is created.
    long double Latitude = 0;  // accepted latitude, radians
    double DateCalc = 0;       // day serial of the last accepted date
    // The calculator's five outputs, written by every calculation. Lever and
    // Coucher are the shown day's sunrise and sunset (fractions of a day). The
    // year plot passes Zenith, Hauteur and Azimut to each of its 366 calls, so
    // after Calculer they hold the table's last day (entry 365, at midnight);
    // after a drag, the picked day's. The result fields are filled before the
    // plot runs and show the chosen day all the same.
    long double Lever = 0, Zenith = 0, Coucher = 0;
    // The three as one value for the texts and the announcement.
    solmarin::JourSoleil SoleilDuJour() const {
        return {.Lever = Lever, .Coucher = Coucher, .Zenith = Zenith};
    }
    // The sun's elevation and azimuth at the computed moment, radians. The
    // calculator gives the sun's position with the day's events and the window
    // keeps it, though no control shows it: the tests read it to check that the
    // window's call is the calculator's own.
    long double Hauteur = 0, Azimut = 0;
    // The decimal separator in force before FormCreate. Nothing reads it:
    // FormClose restores the whole LC_NUMERIC category saved below, which holds
    // more than this one character.
    char SepDecimal = 0;
    int32_t GaucheDJ = 0;  // laid-out left position of edDJ
    // edDJ's width for a time, and widened for the polar words, which lies
    // further left so that both end at the same pixel.
    static constexpr int LargeurDJ = 80;
    static constexpr int LargeurDJPolaire = 110;
    TableAnnee Annee{};                // sunrise and sunset of the plotted year
    uint16_t An = 0;                   // year of DateCalc at the last plot
    int32_t NumJour = 0;               // day serial: 1 January of An after a plot
    solmarin::IndiceJour JourSel = 0;  // index in Annee of the marked day

    void FormCreate();
    void FormClose();
    void DessineCadre();

    // Handlers: the Calculer button, the latitude slider and the latitude field.
    void CalculerClick();
    void CurLatChange();
    void edLatChange();

    // Handler of the chart's moves with a button held: with the left button
    // alone, the day under the pointer's column becomes the selected day. Y is
    // not used: a drag above or below the chart still selects by column.
    void GraphMouseMove(Qt::MouseButtons Boutons, Qt::KeyboardModifiers Touches, int X, int Y);

    // Moves the selection to the day at Indice in the plotted year: the
    // marker, edDat, the results. A drag and the chart's keys both end here.
    void SelectionneJour(solmarin::IndiceJour Indice);

    // Computes the sun of the day Serie at the latitude in force, shows it in
    // the result fields and tells screen readers.
    void CalculeEtAfficheJour(solmarin::SerieJour Serie);

    void AfficheResultats();
    void DessineAnnee();

    // Shows Texte in a modal box with one OK button and returns once the user
    // has dismissed it. Only a stand-in set by RemplaceBoiteMessage replaces
    // the box.
    void AfficheMessage(const QString& Texte);

    // The tests' seam: from now on each message goes to Remplacant instead
    // of the modal box; an empty function puts the box back.
    void RemplaceBoiteMessage(std::function<void(const QString&)> Remplacant) {
        remplacantBoite_ = std::move(Remplacant);
    }

  protected:
    void closeEvent(QCloseEvent* Evenement) override;
    bool focusNextPrevChild(bool Suivant) override;

  private:
    void CreeControles();
    void BrancheClavier();
    void DecritGraph();

    // Fits the window to the desktop, while it runs too; a child of the
    // window, which stops it watching when its own destruction starts.
    SuiviBureau* bureau_ = nullptr;

    std::function<void(const QString&)> remplacantBoite_;  // empty: the real box
    // The plotted year in words, made by each plot for the chart's
    // description, which each selection then completes.
    QString descriptionAnnee_;
    std::string localeNumeriqueAvant_;  // LC_NUMERIC as it was, restored on close or destruction
    bool separateurChange_ = false;
};

}  // namespace solmarin
