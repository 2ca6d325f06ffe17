// Where the window opens on the screen it is given.
#pragma once

#include <QPoint>

class QWidget;

namespace solmarin {

// Moves Fenetre to Position, or just enough to lie wholly on the available
// area of its screen; a window larger than the area keeps its top left on it.
void PlaceSurEcran(QWidget& Fenetre, QPoint Position);

}  // namespace solmarin
