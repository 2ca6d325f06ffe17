// The window's controls, made and placed as the dialog lays them out, and the
// keyboard's ways to the same handlers as the mouse's: the window's setting
// up, kept apart from its handlers in TForm1.cpp.
#include "app/TForm1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/Accessibilite.h"
#include "app/Annonceur.h"
#include "app/Clavier.h"
#include "app/Disposition.h"
#include "app/ImageGraph.h"
#include "app/TextesParles.h"
#include "chart/Toile.h"
#include "solar/Latitude.h"

namespace solmarin {

namespace {

constexpr QRgb JaunePale = CouleurBGR(0xE1FFFF);
constexpr QRgb Bleu = CouleurBGR(0xFF0000);

QRect Rectangle(Disposition::Place P) {
    return {P.X, P.Y, P.Largeur, P.Hauteur};
}

QLabel* NouveauLabel(QWidget* Parent, const QString& Texte, Disposition::Place P) {
    auto* label = new QLabel(Texte, Parent);
    label->setGeometry(Rectangle(P));
    return label;
}

QLineEdit* NouvelEdit(QWidget* Parent, Disposition::Place P, QRgb Support, bool LectureSeule) {
    auto* edit = new QLineEdit(Parent);
    edit->setGeometry(Rectangle(P));
    if (Support != 0) {
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, QColor::fromRgb(Support));
        // A light field keeps dark text under a dark palette too.
        pal.setColor(QPalette::Text, Qt::black);
        edit->setPalette(pal);
    }
    edit->setReadOnly(LectureSeule);
    return edit;
}

void Colore(QLabel* Label, QRgb Couleur) {
    QPalette pal = Label->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(Couleur));
    Label->setPalette(pal);
}

}  // namespace

void TForm1::CreeControles() {
    Label1 = NouveauLabel(this, QStringLiteral("Latitude :"), Disposition::Label1);
    Label2 = NouveauLabel(this, QStringLiteral("Durée du jour :"), Disposition::Label2);
    Label3 = NouveauLabel(this, QStringLiteral("Date :"), Disposition::Label3);
    edLat = NouvelEdit(this, Disposition::EdLat, 0, false);
    edDJ = NouvelEdit(this, Disposition::EdDJ, JaunePale, false);
    edDat = NouvelEdit(this, Disposition::EdDat, 0, false);
    Label5 = NouveauLabel(this, QStringLiteral("Lever du soleil :"), Disposition::Label5);
    Label6 = NouveauLabel(this, QStringLiteral("Zénith du soleil :"), Disposition::Label6);
    Label7 = NouveauLabel(this, QStringLiteral("Coucher du soleil :"), Disposition::Label7);
    edLS = NouvelEdit(this, Disposition::EdLS, JaunePale, true);
    edZS = NouvelEdit(this, Disposition::EdZS, JaunePale, true);
    edCS = NouvelEdit(this, Disposition::EdCS, JaunePale, true);

    Calculer = new QPushButton(QStringLiteral("Calculer"), this);
    Calculer->setGeometry(Rectangle(Disposition::Calculer));

    Graph = new ImageGraph(this);
    Graph->setGeometry(Disposition::XGraph, Disposition::YGraph, Geometrie::Largeur,
                       Geometrie::Hauteur);
    // The chart's keys step from the window's own year and marked day.
    Graph->SuitJour(An, JourSel);

    Label4 = NouveauLabel(this, QStringLiteral("(jj/mm/aaaa)"), Disposition::Label4);
    Colore(Label4, Bleu);
    Label8 = NouveauLabel(this, QStringLiteral("(xx.xx°)"), Disposition::Label8);
    Colore(Label8, Bleu);

    // Half a degree a step, north up; the left half lies beyond the window's edge.
    CurLat = new QSlider(Qt::Vertical, this);
    CurLat->setObjectName(QStringLiteral("CurLat"));  // named as in the code, for inspecting tools
    CurLat->setGeometry(Rectangle(Disposition::CurLat));
    CurLat->setRange(PositionMin, PositionMax);
    CurLat->setValue(0);
    CurLat->setTickPosition(QSlider::TicksLeft);
    // Larger than the whole 360-step range on purpose: no tick falls between
    // the ends. Marks every few half-degree steps would only crowd the narrow
    // control, whose tick side lies beyond the window's edge anyway.
    CurLat->setTickInterval(1020);
    CurLat->setSingleStep(1);
    CurLat->setPageStep(1);

    Image1 = new QLabel(this);
    Image1->setGeometry(Rectangle(Disposition::Image1));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // its picture: SuiviBureau

    QWidget::setTabOrder(edLat, edDJ);
    QWidget::setTabOrder(edDJ, edDat);
    QWidget::setTabOrder(edDat, edLS);
    QWidget::setTabOrder(edLS, edZS);
    QWidget::setTabOrder(edZS, edCS);
    QWidget::setTabOrder(edCS, Calculer);
    QWidget::setTabOrder(Calculer, CurLat);

    Annonceur = new solmarin::Annonceur(this);
    NommeControles({{{Label1, edLat},
                     {Label3, edDat},
                     {Label5, edLS},
                     {Label6, edZS},
                     {Label7, edCS},
                     {Label2, edDJ}},
                    edLat,
                    edDat,
                    Calculer,
                    CurLat,
                    Graph,
                    Image1});
    Graph->DecritAnnee(DescriptionGraphVide());
}

// The keyboard's ways to the same handlers as the mouse's.
void TForm1::BrancheClavier() {
    // Enter in either input field presses Calculer, as a click does.
    connect(edLat, &QLineEdit::returnPressed, Calculer, &QPushButton::click);
    connect(edDat, &QLineEdit::returnPressed, Calculer, &QPushButton::click);
    // Enter on the focused button presses it too (Space already does).
    EntreeCliqueBouton(*Calculer);

    // The chart's keys pick a day as a drag to that day's column does; Tab
    // reaches the chart after the slider (see focusNextPrevChild).
    connect(Graph, &ImageGraph::JourChoisi, this, &TForm1::SelectionneJour);
}

}  // namespace solmarin
