// disposition: prints where the window and its chart lie, in points, as
// NAME=VALUE lines that shell scripts source and Python scripts read (the
// build writes them to disposition.env beside the program), so the system
// tests click and look where the window really puts things.
#include <cstdio>

#include "app/Disposition.h"
#include "chart/Annee.h"
#include "chart/Cadre.h"
#include "chart/Contraste.h"
#include "chart/Toile.h"

namespace {

void Ecrit(const char* Nom, int Valeur) {
    std::printf("%s=%d\n", Nom, Valeur);
}

// A control's place, and a point inside it where a click lands.
void EcritPlace(const char* Nom, solmarin::Disposition::Place P) {
    std::printf("%s_X=%d\n%s_Y=%d\n%s_LARGEUR=%d\n%s_HAUTEUR=%d\n", Nom, P.X, Nom, P.Y, Nom,
                P.Largeur, Nom, P.Hauteur);
    std::printf("%s_CLIC_X=%d\n%s_CLIC_Y=%d\n", Nom, P.X + P.Largeur / 2, Nom, P.Y + P.Hauteur / 2);
}

}  // namespace

int main() {
    using namespace solmarin;
    Ecrit("FENETRE_LARGEUR", Disposition::LargeurFenetre);
    Ecrit("FENETRE_HAUTEUR", Disposition::HauteurFenetre);
    Ecrit("FENETRE_X", Disposition::XFenetre);
    Ecrit("FENETRE_Y", Disposition::YFenetre);
    EcritPlace("EDLAT", Disposition::EdLat);
    EcritPlace("EDDAT", Disposition::EdDat);
    EcritPlace("INDICE_LATITUDE", Disposition::Label8);
    EcritPlace("INDICE_DATE", Disposition::Label4);
    EcritPlace("FLECHE", Disposition::Image1);
    EcritPlace("CALCULER", Disposition::Calculer);
    // The slider starts left of the window: its click lands in the middle of
    // the part inside it.
    EcritPlace("CURLAT",
               {0, Disposition::CurLat.Y, Disposition::CurLat.X + Disposition::CurLat.Largeur,
                Disposition::CurLat.Hauteur});
    EcritPlace("GRAPH",
               {Disposition::XGraph, Disposition::YGraph, Geometrie::Largeur, Geometrie::Hauteur});
    // The plot inside the chart: day index i is chart column TRACE_GAUCHE + i;
    // noon is chart row LIGNE_MIDI.
    Ecrit("TRACE_GAUCHE", Geometrie::GaucheTrace);
    Ecrit("TRACE_HAUT", Geometrie::HautTrace);
    Ecrit("LIGNE_MIDI", LigneDuMoment(0.5L));
    // The least contrast a text must reach against its ground.
    std::printf("CONTRASTE_LISIBLE=%g\n", ContrasteLisible);
    // The face every text asks for first (a word, quoted for the shell).
    std::printf("POLICE='%s'\n", FamillesVoulues().constFirst().toUtf8().constData());
    return 0;
}
