// Names and descriptions that screen readers announce for the window's controls.
#pragma once

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace solmarin {

class ImageGraph;

// The controls that screen readers announce, handed over by their window.
struct ControlesANommer {
    std::vector<std::pair<QLabel*, QWidget*>> ChampsEtLabels;  // each field and its label
    QLineEdit* Latitude = nullptr;
    QLineEdit* Date = nullptr;
    QPushButton* Bouton = nullptr;
    QSlider* Curseur = nullptr;
    ImageGraph* Graph = nullptr;
    QLabel* Fleche = nullptr;
};

// Gives every control a French accessible name, the text of the label beside
// it without its colon, ties each field to that label, and describes the chart.
// The slider handed over here speaks its value in degrees.
void NommeControles(const ControlesANommer& Controles);

// Makes a top-level window a frame, the slider speak degrees, the chart a described
// picture and the window's notification speakable. Done once, before the
// window reports its first change to the accessibility layer.
void InstalleAccessibilite();

}  // namespace solmarin
