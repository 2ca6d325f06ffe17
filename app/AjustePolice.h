// The window's texts in their fixed places: which must fit, and the font at
// which they all do on the desktop the program runs on.
#pragma once

#include <QFont>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QObject;
class QWidget;

namespace solmarin {

class ImageGraph;

// A text and the width of its fixed place, in pixels.
struct TexteEtPlace {
    QString Texte;
    int Largeur;
    int Hauteur;
};

// The controls whose texts, colours and pictures depend on the desktop,
// handed over by the window they lie on.
struct ControlesAAdapter {
    QWidget* Fenetre = nullptr;        // its font, palette, screen and fixed size
    std::vector<QLabel*> Labels;       // each text in a fixed place
    std::vector<QLabel*> Indications;  // hints in a colour of their own
    QPushButton* Bouton = nullptr;     // its caption in a fixed place
    QLineEdit* ChampDuree = nullptr;   // the day length, in one of two widths:
    int LargeurDuree = 0;              //   a time's,
    int LargeurDureePolaire = 0;       //   the polar words'
    QLabel* Fleche = nullptr;          // the arrow's picture
    ImageGraph* Graph = nullptr;       // its bottom strip has the window's face colour
};

// Every text of the window that must fit a fixed place: the labels, the
// hints, the button's caption, and the results at their widest, the polar
// words in the widened day-length field.
std::vector<TexteEtPlace> TextesAPlacer(const ControlesAAdapter& Controles);

// Texts that do not fit their places when drawn with Police.
std::vector<TexteEtPlace> TextesTropLarges(const ControlesAAdapter& Controles, const QFont& Police);

// Gives the window its own font Voulue, as resolved against the desktop's
// font, and keeps it when every text fits with the face really found;
// otherwise takes the largest pixel size of that face, below Voulue's, at
// which they all fit. Starting from Voulue each time, it never shrinks twice.
void AjustePolice(const ControlesAAdapter& Controles, const QFont& Voulue);

// From now on, as long as Proprietaire lives, every window opened over a
// widget (the message box, the chart's menu, a field's own context menu)
// takes that widget's font when it is first shown, and follows it. Qt gives
// a window the application's font otherwise, the desktop's, whose face
// fontconfig may find anywhere: a monospaced one where the Liberation fonts
// are the only ones installed.
void FenetresAPoliceDuParent(QObject& Proprietaire);

}  // namespace solmarin
