// The floor of the start-up benchmark: a bare Qt window with the program's
// widgets, in the same places, with the same texts and the same font, and
// nothing else: no icon, no translation, no desktop tracking, no
// accessibility of its own. The chart is Qt's plain image control, a label
// showing a bitmap of the chart's size filled with one colour: no frame drawn
// in it, no text.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include "app/Disposition.h"
#include "chart/Cadre.h"
#include "chart/Toile.h"

namespace {

using solmarin::Disposition::Place;

QRect Rectangle(Place P) {
    return {P.X, P.Y, P.Largeur, P.Hauteur};
}

void Label(QWidget* Parent, const char* Texte, Place P) {
    auto* label = new QLabel(QString::fromUtf8(Texte), Parent);
    label->setGeometry(Rectangle(P));
}

void Edit(QWidget* Parent, Place P) {
    auto* edit = new QLineEdit(Parent);
    edit->setGeometry(Rectangle(P));
}

}  // namespace

int main(int argc, char** argv) {
    namespace D = solmarin::Disposition;
    const QApplication app(argc, argv);
    QWidget fenetre;
    fenetre.setWindowTitle(QStringLiteral("Solmarin"));
    QFont police = fenetre.font();
    police.setFamilies(solmarin::FamillesVoulues());
    police.setPixelSize(12);
    fenetre.setFont(police);
    Label(&fenetre, "Latitude :", D::Label1);
    Label(&fenetre, "Durée du jour :", D::Label2);
    Label(&fenetre, "Date :", D::Label3);
    Edit(&fenetre, D::EdLat);
    Edit(&fenetre, D::EdDJ);
    Edit(&fenetre, D::EdDat);
    Label(&fenetre, "Lever du soleil :", D::Label5);
    Label(&fenetre, "Zénith du soleil :", D::Label6);
    Label(&fenetre, "Coucher du soleil :", D::Label7);
    Edit(&fenetre, D::EdLS);
    Edit(&fenetre, D::EdZS);
    Edit(&fenetre, D::EdCS);
    auto* bouton = new QPushButton(QStringLiteral("Calculer"), &fenetre);
    bouton->setGeometry(Rectangle(D::Calculer));
    QPixmap bitmap(solmarin::Geometrie::Largeur, solmarin::Geometrie::Hauteur);
    bitmap.fill(Qt::yellow);
    auto* graph = new QLabel(&fenetre);
    graph->setGeometry(D::XGraph, D::YGraph, bitmap.width(), bitmap.height());
    graph->setPixmap(bitmap);
    Label(&fenetre, "(jj/mm/aaaa)", D::Label4);
    Label(&fenetre, "(xx.xx°)", D::Label8);
    auto* curseur = new QSlider(Qt::Vertical, &fenetre);
    curseur->setGeometry(Rectangle(D::CurLat));
    curseur->setRange(-180, 180);
    auto* fleche = new QLabel(&fenetre);
    fleche->setGeometry(Rectangle(D::Image1));
    fenetre.setFixedSize(D::LargeurFenetre, D::HauteurFenetre);
    fenetre.move(D::XFenetre, D::YFenetre);
    fenetre.show();
    return QApplication::exec();
}
