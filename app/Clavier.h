// Keyboard ways to what the mouse does, for controls Qt leaves without them.
#pragma once

#include <Qt>

class QAbstractButton;

namespace solmarin {

// Enter and keypad Enter on the focused Bouton press it, as Space already
// does. The filter that does it is the button's own child and goes with it.
void EntreeCliqueBouton(QAbstractButton& Bouton);

// The keys held down among the modifiers of an event: Shift, Ctrl, Alt, Meta.
// The keypad and group-switch flags say where a key is or which layout group
// is active, not that a key is held: a keypad arrow, or an arrow typed in a
// second layout, is still a plain arrow, and a drag with them is a plain drag.
// Any key held makes a chart key or a chart drag mean something else.
constexpr Qt::KeyboardModifiers TouchesTenues(Qt::KeyboardModifiers Touches) {
    return Touches & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

}  // namespace solmarin
