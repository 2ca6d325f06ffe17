#include "app/Placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/PixelsEcran.h"

namespace solmarin {

void PlaceSurEcran(QWidget& Fenetre, QPoint Position) {
    Fenetre.move(Position);
    const QScreen* ecran = Fenetre.screen();
    if (ecran == nullptr) return;
    const QRect zone = ecran->availableGeometry();
    const QSize taille = Fenetre.frameGeometry().size();
    const auto dans = [](int Voulu, int Debut, int Fin, int Longueur) {
        return std::max(Debut, std::min(Voulu, Fin - Longueur));
    };
    QPoint placee(dans(Position.x(), zone.left(), zone.left() + zone.width(), taille.width()),
                  dans(Position.y(), zone.top(), zone.top() + zone.height(), taille.height()));
    // On a scaled screen Qt rounds the window's corner and its size to whole
    // device pixels apart (QPoint * and QSize * a ratio), and the screen's
    // size in points is its size in device pixels rounded too, so a window
    // that fits in points may end a device pixel past the screen (at 2.5, 419
    // points high from 13 to 432 give 33 + 1048 device pixels). It moves
    // towards the start until it ends before the least device pixel that
    // the screen's size in points can stand for.
    const qreal echelle = EchelleDeLaFenetre(Fenetre);
    const QSize tailleEcran = taille * echelle;
    const auto finEcran = [echelle](int Fin) { return std::ceil((Fin - 0.5) * echelle); };
    while (placee.x() > zone.left() &&
           (placee * echelle).x() + tailleEcran.width() > finEcran(zone.left() + zone.width()))
        placee.rx() -= 1;
    while (placee.y() > zone.top() &&
           (placee * echelle).y() + tailleEcran.height() > finEcran(zone.top() + zone.height()))
        placee.ry() -= 1;
    if (placee != Position) Fenetre.move(placee);
}

}  // namespace solmarin
