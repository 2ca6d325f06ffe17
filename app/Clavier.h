// Keyboard ways to what the mouse does, for controls Qt leaves without them.
#pragma once

class QAbstractButton;

namespace solmarin {

// Enter and keypad Enter on the focused Bouton press it, as Space already
// does. The filter that does it is the button's own child and goes with it.
void EntreeCliqueBouton(QAbstractButton& Bouton);

}  // namespace solmarin
