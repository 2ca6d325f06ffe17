#include "app/TForm1.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <clocale>
#include <cmath>

#include "app/Accessibilite.h"
#include "app/AjustePolice.h"
#include "app/Annonceur.h"
#include "app/Clavier.h"
#include "app/Disposition.h"
#include "app/ImageGraph.h"
#include "app/Placement.h"
#include "app/SuiviBureau.h"
#include "app/TextesParles.h"
#include "chart/Cadre.h"
#include "solar/CalculSoleil.h"
#include "solar/Calendrier.h"
#include "solar/DateTexte.h"
#include "solar/Latitude.h"
#include "solar/LitEntier.h"
#include "solar/TexteHeure.h"

namespace solmarin {

namespace {

// Day serial of the local date and time now.
double MaintenantSerie() {
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QDate d = maintenant.date();
    const double jour = static_cast<double>(SerieDeDate(d.year(), d.month(), d.day()));
    return jour + maintenant.time().msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace

TForm1::TForm1(QWidget* Parent) : QWidget(Parent) {
    // Before the title: Qt 6.8 makes and keeps the window's accessible
    // interface at the first change it reports, so the factory that makes the
    // window a frame must already be there.
    InstalleAccessibilite();
    setWindowTitle(QStringLiteral("Solmarin"));
    // A face with Arial's metrics, so the labels fit the narrow places of the layout.
    QFont police = font();
    police.setFamilies(FamillesVoulues());
    police.setPixelSize(12);
    setFont(police);
    FenetresAPoliceDuParent(*this);
    CreeControles();
    bureau_ = new SuiviBureau(
        ControlesAAdapter{this,
                          {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8},
                          {Label4, Label8},
                          Calculer,
                          edDJ,
                          LargeurDJ,
                          LargeurDJPolaire,
                          Image1,
                          Graph});
    // Before the chart is first drawn there is nothing to repaint: it is drawn
    // with the face in force then.
    connect(bureau_, &SuiviBureau::FaceChangee, this, [this](QRgb Couleur) {
        if (Graph->ACanevas()) DessineBandeFace(Graph->Canevas(), Couleur);
    });
    // A fixed dialog frame: the user cannot resize it.
    setFixedSize(Disposition::LargeurFenetre, Disposition::HauteurFenetre);
    PlaceSurEcran(*this, {Disposition::XFenetre, Disposition::YFenetre});
    FormCreate();
    // Connected last, so that building the window runs no handler. Qt delivers
    // these signals inside the write that changes the value, and only when it
    // really changes, which is what ends the chains between field and slider.
    connect(Calculer, &QPushButton::clicked, this, [this] { CalculerClick(); });
    connect(edLat, &QLineEdit::textChanged, this, [this] { edLatChange(); });
    connect(CurLat, &QSlider::valueChanged, this, [this] { CurLatChange(); });
    connect(Graph, &ImageGraph::SourisBouge, this, &TForm1::GraphMouseMove);
    BrancheClavier();
}

// A window destroyed without being closed puts the separator back too. The
// desktop's tracker stops before the controls it adapts go.
TForm1::~TForm1() {
    removeEventFilter(bureau_);
    FormClose();
}

// Tab goes from the slider to the chart, and from the chart back round to
// edLat; Shift+Tab the other way. The other stops keep Qt's own chain.
bool TForm1::focusNextPrevChild(bool Suivant) {
    QWidget* actuel = focusWidget();
    QWidget* cible = nullptr;
    if (actuel == Graph)
        cible = Suivant ? static_cast<QWidget*>(edLat) : CurLat;
    else if ((Suivant && actuel == CurLat) || (!Suivant && actuel == edLat))
        cible = Graph;
    if (cible == nullptr) return QWidget::focusNextPrevChild(Suivant);
    cible->setFocus(Suivant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TForm1::FormCreate() {
    // Number texts always use "." while the window is open, whatever the
    // user's locale; the previous setting comes back on close. Our own number
    // texts never read the C library's locale, but code loaded into the process
    // (style and theme plugins, input methods) may format or parse numbers
    // through it. The switch is process-wide because that is where the C
    // library keeps the setting; the program has one window and one thread.
    SepDecimal = *std::localeconv()->decimal_point;
    localeNumeriqueAvant_ = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    separateurChange_ = true;

    GaucheDJ = edDJ->x();
    edDat->setText(QString::fromStdString(DateVersTexte(MaintenantSerie())));
    DessineFond(Graph->Canevas(), CouleurFace(palette()));
    DessineCadre();
}

void TForm1::FormClose() {
    if (!separateurChange_) return;
    std::setlocale(LC_NUMERIC, localeNumeriqueAvant_.c_str());
    separateurChange_ = false;
}

void TForm1::closeEvent(QCloseEvent* Evenement) {
    FormClose();
    Evenement->accept();
}

void TForm1::DessineCadre() {
    solmarin::DessineCadre(Graph->Canevas());
}

void TForm1::CalculerClick() {
    long double latitude = 0.0L;
    switch (LitLatitude(edLat->text().toStdString(), latitude)) {
        case LectureLatitude::HorsLimites:
            AfficheMessage(QStringLiteral("La latitude doit être comprise entre -90° et +90°"));
            edLat->setText(QString());
            edLat->setFocus();  // back to the field at fault
            return;
        case LectureLatitude::FormatInvalide:
            AfficheMessage(QStringLiteral("Utilisez le format \"degrés décimaux\"."));
            edLat->setFocus();
            return;
        case LectureLatitude::Acceptee:
            Latitude = latitude;
            break;
    }

    // Either way a date is refused, the window says the same.
    if (LitDate(edDat->text().toStdString(), ModeleDate, DateCalc) != LectureDate::Acceptee) {
        AfficheMessage(QStringLiteral("Date erronée"));
        edDat->setFocus();
        return;
    }

    Latitude = LimiteAuxPoles(Latitude);
    CalculeEtAfficheJour(static_cast<SerieJour>(DateCalc));
    DessineAnnee();
}

void TForm1::CalculeEtAfficheJour(SerieJour Serie) {
    const auto jour = static_cast<double>(Serie);
    // Latitude may lack the pole margin here (a date was rejected after it was
    // accepted). At exactly ±90° the latitude's cosine rounds to a hair below
    // zero and the calculator would report the wrong polar case, so the margin
    // is applied to this calculation; any other latitude is unchanged by it.
    CalculSoleil(LimiteAuxPoles(Latitude), 0.0L, 0.0L, 0.0L, jour, Hauteur, Azimut, Lever, Coucher,
                 Zenith);
    AfficheResultats();
    // With the slider focused, the screen reader speaks its new value first.
    Annonceur->Dit(TexteDuJourParle(jour, SoleilDuJour()),
                   CurLat->hasFocus() ? solmarin::Annonceur::Suite::ApresValeur
                                      : solmarin::Annonceur::Suite::Seul);
    Graph->MontreResultats(TexteDuJourCopie(jour, LimiteAuxPoles(Latitude), SoleilDuJour()));
}

void TForm1::CurLatChange() {
    edLat->setText(QString::fromStdString(TexteDemiDegres(CurLat->value())));
    CalculerClick();
}

void TForm1::edLatChange() {
    int32_t degres = 0;
    if (LitEntier(edLat->text().toStdString(), degres)) CurLat->setValue(PositionDeDegres(degres));
}

void TForm1::AfficheResultats() {
    const TextesDuJour textes = TextesDesResultats(SoleilDuJour());
    edLS->setText(QString::fromStdString(textes.Lever));
    edCS->setText(QString::fromStdString(textes.Coucher));
    edZS->setText(QString::fromStdString(textes.Zenith));
    // The polar words need a wider field; both layouts end at x 423.
    const int largeur = textes.Polaire ? LargeurDJPolaire : LargeurDJ;
    edDJ->move(GaucheDJ + LargeurDJ - largeur, edDJ->y());
    edDJ->resize(largeur, edDJ->height());
    edDJ->setText(QString::fromStdString(textes.DureeJour));
}

void TForm1::DessineAnnee() {
    // DateCalc is a whole day of years 1..9999, accepted by CalculerClick.
    const auto jour = static_cast<SerieJour>(std::trunc(DateCalc));
    An = static_cast<uint16_t>(DateDeSerie(jour).An);
    NumJour = static_cast<int32_t>(SerieDeDate(An, 1, 1));
    CalculeAnnee(Latitude, Annee, Hauteur, Azimut, Zenith);
    JourSel = static_cast<IndiceJour>(DateCalc - NumJour);
    solmarin::DessineAnnee(Graph->Canevas(), Annee, JourSel);
    descriptionAnnee_ = DescriptionAnneeTracee(Annee, An, LimiteAuxPoles(Latitude));
    DecritGraph();
}

void TForm1::DecritGraph() {
    // The chosen day is the one just computed and spoken; Zenith itself may
    // since hold the plot's last day.
    Graph->DecritAnnee(DescriptionGraphAnnee(descriptionAnnee_, Annonceur->Texte()));
}

void TForm1::GraphMouseMove(Qt::MouseButtons Boutons, Qt::KeyboardModifiers Touches, int X,
                            int /*Y*/) {
    if (Boutons != Qt::LeftButton || TouchesTenues(Touches) != Qt::NoModifier) return;
    // The picture's column 385 is index 365: with the pointer captured, a drag
    // just right of the chart still reaches the table's last day.
    const int jour = X - Geometrie::GaucheTrace;
    if (jour < 0 || jour >= JoursAnnee) return;
    // Before the first plot there is no year to pick from (An is 0).
    if (An == 0) return;
    SelectionneJour(jour);
}

void TForm1::SelectionneJour(IndiceJour Indice) {
    Toile& toile = Graph->Canevas();
    const int ancien = JourSel;
    DessineMarqueur(toile, Annee, ancien, Jaune);
    JourSel = Indice;
    DessineMarqueur(toile, Annee, JourSel, Rouge);

    NumJour = static_cast<int32_t>(SerieDeDate(An, 1, 1) + JourSel);
    edDat->setText(QString::fromStdString(DateVersTexte(NumJour)));
    CalculeEtAfficheJour(NumJour);
    DecritGraph();
}

void TForm1::AfficheMessage(const QString& Texte) {
    if (remplacantBoite_) {
        remplacantBoite_(Texte);
        return;
    }
    QMessageBox boite(QMessageBox::NoIcon, windowTitle(), Texte, QMessageBox::Ok, this);
    boite.exec();
}

}  // namespace solmarin
