// What differs with the version of Qt the program is built against. Each
// difference is chosen here, at build time, and nowhere else.
#pragma once

#include <QtGlobal>

// Qt 6.8 has an announcement event that screen readers speak wherever the
// focus is (QAccessibleAnnouncementEvent, spoken by Orca 48). Before it, the
// text is published as a hidden notification object that shows itself.
#define SOLMARIN_ANNONCE_PAR_EVENEMENT (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

// Qt 6.8 hands an object's own attributes to screen readers
// (QAccessibleAttributesInterface). Orca 48 speaks a slider's "valuetext"
// attribute, and without one rounds the value to a whole number; Orca 43
// formats the value itself with the decimals of the slider's step. With Qt 6.8
// the slider gives that same text as its valuetext.
#define SOLMARIN_VALEUR_PAR_ATTRIBUT (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

// Qt 6.6 tells a widget that its window's scale changed by
// QEvent::DevicePixelRatioChange. Before it, a new scale is seen through the
// window's screenChanged signal and the screen's dots-per-inch signals
// (app/SuiviBureau.cpp follows all of them).
#define SOLMARIN_EVENEMENT_RAPPORT_PIXELS (QT_VERSION >= QT_VERSION_CHECK(6, 6, 0))

// Qt 6.11 behaves as 6.8 in every difference the program depends on: the
// window read as a frame, the announcement event, the slider's valuetext, the
// pointer and drags on xcb, and the GTK theme's palette followed while running
// (light to dark and back). Nothing is chosen for it here.
