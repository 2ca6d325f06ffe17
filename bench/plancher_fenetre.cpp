// The floor of the window's measures on a real X server (bench/fenetre-x11.py):
// a bare Qt window of the same size with the same fields, slider and button
// in the same places, whose chart is an image of the screen's own device
// pixels, filled in place and copied 1:1 for the region that changed. A drag
// on the chart moves the marker (two columns of device pixels filled), writes
// the date and computes and writes the day's results; a slider step writes
// the latitude, computes the day and the year table, fills the whole plot and
// writes the results. It shows what the toolkit costs for the same work.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "app/Disposition.h"
#include "chart/Annee.h"
#include "chart/Toile.h"
#include "solar/CalculSoleil.h"
#include "solar/Calendrier.h"
#include "solar/DateTexte.h"
#include "solar/Latitude.h"
#include "solar/Pi.h"
#include "solar/TexteHeure.h"

namespace solmarin {
namespace {

QRect Rectangle(const Disposition::Place& P) {
    return {P.X, P.Y, P.Largeur, P.Hauteur};
}

// The chart as device pixels of the screen, kept between paints.
class GraphNu : public QWidget {
  public:
    explicit GraphNu(QWidget* Parent, const std::function<void(int)>& Jour)
        : QWidget(Parent), jour_(Jour) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(Geometrie::Largeur, Geometrie::Hauteur);
    }

    void Trace(const TableAnnee& Annee, int JourSel) {
        annee_ = Annee;
        jourSel_ = JourSel;
        Remplit();
        update();
    }

    void Marque(int Jour) {
        const int ancien = jourSel_;
        jourSel_ = Jour;
        RemplitColonne(ancien);
        RemplitColonne(jourSel_);
        update(Geometrie::GaucheTrace + ancien, Geometrie::HautTrace, 1,
               Geometrie::BasTrace - Geometrie::HautTrace);
        update(Geometrie::GaucheTrace + jourSel_, Geometrie::HautTrace, 1,
               Geometrie::BasTrace - Geometrie::HautTrace);
    }

  protected:
    void paintEvent(QPaintEvent* Evenement) override {
        QPainter peintre(this);
        const QTransform versEcran = peintre.deviceTransform();
        const QSize taille = (QSizeF(size()) * versEcran.m11()).toSize();
        if (ecran_.size() != taille) {
            ecran_ = QImage(taille, QImage::Format_RGB32);
            echelle_ = versEcran.m11();
            ecran_.fill(Jaune);
            Remplit();
        }
        peintre.setWorldTransform(versEcran.inverted());
        for (const QRect& zone : Evenement->region()) {
            const QRect pixels =
                QTransform::fromScale(echelle_, echelle_).mapRect(zone) & ecran_.rect();
            peintre.setClipRect(pixels.translated(versEcran.map(QPoint(0, 0))));
            peintre.drawImage(versEcran.map(QPoint(0, 0)) + pixels.topLeft(), ecran_, pixels);
        }
    }

    void mouseMoveEvent(QMouseEvent* Evenement) override {
        const int jour =
            static_cast<int>(std::floor(Evenement->position().x())) - Geometrie::GaucheTrace;
        if (Evenement->buttons() == Qt::LeftButton && jour >= 0 && jour < 365) jour_(jour);
    }

  private:
    int Pixel(int Point) const { return static_cast<int>(std::lround(Point * echelle_)); }

    // The device pixels of chart column Jour: navy night, yellow day, red if marked.
    void RemplitColonne(int Jour) {
        if (ecran_.isNull()) return;
        const JourSoleil& j = annee_[static_cast<size_t>(Jour)];
        const int lever =
            std::clamp(LigneDuMoment(j.Lever), Geometrie::HautTrace, Geometrie::BasTrace);
        const int coucher =
            std::clamp(LigneDuMoment(j.Coucher), Geometrie::HautTrace, Geometrie::BasTrace);
        const QRgb jour = Jour == jourSel_ ? Rouge : Jaune;
        const int x0 = Pixel(Geometrie::GaucheTrace + Jour);
        const int x1 = Pixel(Geometrie::GaucheTrace + Jour + 1);
        for (int y = Pixel(Geometrie::HautTrace); y < Pixel(Geometrie::BasTrace); ++y) {
            const int ligne = static_cast<int>(y / echelle_);
            auto* p = reinterpret_cast<QRgb*>(ecran_.scanLine(y));
            std::fill(p + x0, p + x1, ligne >= lever && ligne < coucher ? jour : Marine);
        }
    }

    // The whole plot: each chart row's first device row filled column by
    // column, the others copied from it.
    void Remplit() {
        if (ecran_.isNull()) return;
        const int x0 = Pixel(Geometrie::GaucheTrace);
        std::array<int, 365> levers{}, couchers{}, bords{};
        for (int jour = 0; jour < 365; ++jour) {
            const JourSoleil& j = annee_[static_cast<size_t>(jour)];
            levers[static_cast<size_t>(jour)] = LigneDuMoment(j.Lever);
            couchers[static_cast<size_t>(jour)] = LigneDuMoment(j.Coucher);
            bords[static_cast<size_t>(jour)] = Pixel(Geometrie::GaucheTrace + jour + 1);
        }
        for (int ligne = Geometrie::HautTrace; ligne < Geometrie::BasTrace; ++ligne) {
            const int y0 = Pixel(ligne);
            const int y1 = Pixel(ligne + 1);
            auto* p = reinterpret_cast<QRgb*>(ecran_.scanLine(y0));
            int x = x0;
            for (size_t jour = 0; jour < 365; ++jour) {
                const bool nuit = ligne < levers[jour] || ligne >= couchers[jour];
                const bool marque = static_cast<int>(jour) == jourSel_;
                std::fill(p + x, p + bords[jour], nuit ? Marine : marque ? Rouge : Jaune);
                x = bords[jour];
            }
            const int x1 = Pixel(Geometrie::GaucheTrace + 365);
            for (int y = y0 + 1; y < y1; ++y)
                std::memcpy(ecran_.scanLine(y) + static_cast<std::ptrdiff_t>(x0) * 4, p + x0,
                            static_cast<size_t>(x1 - x0) * 4);
        }
    }

    std::function<void(int)> jour_;
    QImage ecran_;
    double echelle_ = 1;
    TableAnnee annee_{};
    int jourSel_ = 0;
};

class FenetreNue : public QWidget {
  public:
    FenetreNue() {
        setWindowTitle(QStringLiteral("Plancher"));
        setFixedSize(Disposition::LargeurFenetre, Disposition::HauteurFenetre);
        const auto champ = [this](const Disposition::Place& P) {
            auto* e = new QLineEdit(this);
            e->setGeometry(Rectangle(P));
            return e;
        };
        edLat_ = champ(Disposition::EdLat);
        edDat_ = champ(Disposition::EdDat);
        edLS_ = champ(Disposition::EdLS);
        edZS_ = champ(Disposition::EdZS);
        edCS_ = champ(Disposition::EdCS);
        edDJ_ = champ(Disposition::EdDJ);
        auto* calculer = new QPushButton(QStringLiteral("Calculer"), this);
        calculer->setGeometry(Rectangle(Disposition::Calculer));
        curLat_ = new QSlider(Qt::Vertical, this);
        curLat_->setGeometry(Rectangle(Disposition::CurLat));
        curLat_->setRange(PositionMin, PositionMax);
        curLat_->setValue(90);
        graph_ = new GraphNu(this, [this](int Jour) { Choisit(Jour); });
        graph_->move(Disposition::XGraph, Disposition::YGraph);
        an_ = 2024;
        jourSel_ = 172;
        Calcule();
        connect(curLat_, &QSlider::valueChanged, this, [this] { Calcule(); });
    }

  private:
    void Calcule() {
        edLat_->setText(QString::fromStdString(TexteDemiDegres(curLat_->value())));
        latitude_ = DegresDePosition(curLat_->value()) * kPi / 180;
        long double hauteur = 0, azimut = 0, zenith = 0;
        CalculeAnnee(LimiteAuxPoles(latitude_), annee_, hauteur, azimut, zenith);
        MontreJour();
        graph_->Trace(annee_, jourSel_);
    }

    void Choisit(int Jour) {
        jourSel_ = Jour;
        graph_->Marque(Jour);
        MontreJour();
    }

    void MontreJour() {
        const auto serie = static_cast<double>(SerieDeDate(an_, 1, 1) + jourSel_);
        edDat_->setText(QString::fromStdString(DateVersTexte(serie)));
        JourSoleil soleil{};
        long double hauteur = 0, azimut = 0;
        CalculSoleil(LimiteAuxPoles(latitude_), 0, 0, 0, serie, hauteur, azimut, soleil.Lever,
                     soleil.Coucher, soleil.Zenith);
        const TextesDuJour textes = TextesDesResultats(soleil);
        edLS_->setText(QString::fromStdString(textes.Lever));
        edZS_->setText(QString::fromStdString(textes.Zenith));
        edCS_->setText(QString::fromStdString(textes.Coucher));
        edDJ_->setText(QString::fromStdString(textes.DureeJour));
    }

    QLineEdit* edLat_;
    QLineEdit* edDat_;
    QLineEdit* edLS_;
    QLineEdit* edZS_;
    QLineEdit* edCS_;
    QLineEdit* edDJ_;
    QSlider* curLat_;
    GraphNu* graph_;
    TableAnnee annee_{};
    long double latitude_ = 0;
    int an_ = 0;
    int jourSel_ = 0;
};

}  // namespace
}  // namespace solmarin

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    solmarin::FenetreNue fenetre;
    // Where the window opens, in points: PLANCHER X Y, or the program's place.
    const QStringList arguments = QApplication::arguments();
    fenetre.move(arguments.size() > 2 ? arguments[1].toInt() : solmarin::Disposition::XFenetre,
                 arguments.size() > 2 ? arguments[2].toInt() : solmarin::Disposition::YFenetre);
    fenetre.show();
    return QApplication::exec();
}
