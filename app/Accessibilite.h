// Names and descriptions that screen readers announce for the window's controls.
#pragma once

namespace solmarin {

class TForm1;

// Gives every control a French accessible name, the text of the label beside
// it without its colon, ties each field to that label, and describes the chart.
void NommeControles(TForm1& Fenetre);

// Makes the window a frame, the slider speak degrees, the chart a described
// picture and the window's notification speakable. Done once, before the
// window reports its first change to the accessibility layer.
void InstalleAccessibilite();

}  // namespace solmarin
