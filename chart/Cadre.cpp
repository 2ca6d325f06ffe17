#include "chart/Cadre.h"

#include <iterator>
#include <vector>

namespace solmarin {

namespace {

struct BandeMois {
    char Lettre;
    uint32_t Couleur;
    int Gauche, Droite, XLettre;
};

constexpr uint32_t Cyan = 0xFFFF00;
constexpr uint32_t VertClair = 0x80FF80;

// Fixed for every year. January is 30 pixels wide, so the bands end at x 383
// and the last plot column has no band above it.
constexpr BandeMois kBandes[12] = {
    {'J', Cyan, 20, 50, 32},    {'F', VertClair, 50, 78, 62},
    {'M', Cyan, 78, 109, 90},   {'A', VertClair, 109, 139, 120},
    {'M', Cyan, 139, 170, 150}, {'J', VertClair, 170, 200, 181},
    {'J', Cyan, 200, 231, 211}, {'A', VertClair, 231, 262, 242},
    {'S', Cyan, 262, 292, 273}, {'O', VertClair, 292, 323, 303},
    {'N', Cyan, 323, 353, 334}, {'D', VertClair, 353, 384, 364},
};

}  // namespace

QStringList FamillesVoulues() {
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
}

QFont PoliceCadre() {
    QFont f;
    f.setFamilies(FamillesVoulues());
    f.setPixelSize(12);  // 9 points at 96 dpi, whatever the screen
    f.setBold(true);
    return f;
}

void DessineFond(Toile& Canevas, QRgb Face) {
    using namespace Geometrie;
    Canevas.RempliRectangle(0, 0, Largeur, BasTrace, Jaune);
    Canevas.RempliRectangle(0, BasTrace, GaucheTrace, Hauteur, Face);
    DessineBandeFace(Canevas, Face);
}

void DessineBandeFace(Toile& Canevas, QRgb Face) {
    using namespace Geometrie;
    Canevas.RempliRectangle(GaucheTrace, BasTrace, Largeur, Hauteur, Face);
}

void DessineCadre(Toile& Canevas) {
    for (const BandeMois& b : kBandes)
        Canevas.RempliRectangle(b.Gauche, 0, b.Droite, Geometrie::HautTrace, CouleurBGR(b.Couleur));
    Canevas.RempliRectangle(0, 0, Geometrie::GaucheTrace, Geometrie::Hauteur, CouleurBGR(0xFF00FF));
    // Every text lies inside its band or in the column, which no later fill
    // covers: the texts come last, with one painter. Hour h labels the plot
    // row of hour h (row 16 + 10 h): 0 at the top, 24 at the bottom, like the
    // plot's times. Each label is drawn over the previous one without erasing it.
    std::vector<TextePlace> textes;
    textes.reserve(std::size(kBandes) + 25);
    for (const BandeMois& b : kBandes)
        textes.push_back({b.XLettre, 0, QString(QChar(b.Lettre)), CouleurBGR(0x000000)});
    for (int h = 0; h <= 24; ++h)
        textes.push_back({h < 10 ? 7 : 2, 10 + 10 * h, QString::number(h), CouleurBGR(0xFFFFFF)});
    Canevas.DessineTextes(textes, PoliceCadre());
}

}  // namespace solmarin
