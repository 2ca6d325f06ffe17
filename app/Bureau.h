// The window on the desktop it really runs on: a screen of any size, the
// fonts that are installed, a light or a dark palette. On the usual desktop
// (light palette, the window's own font installed, a large enough screen)
// none of these changes anything.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScreen;
class QWidget;

namespace solmarin {

class ImageGraph;

// Contrast ratio of two colours as WCAG defines it, from 1 (same luminance)
// to 21 (black on white). Text is readable from 4.5.
double RapportContraste(QColor Premiere, QColor Seconde);
inline constexpr double ContrasteLisible = 4.5;
// Small antialiased glyphs seldom reach their full colour, so their thin
// stems show a little less contrast than the colour has: a colour chosen for
// text aims higher.
inline constexpr double ContrasteVise = 6.0;

// Voulue itself when it reaches ContrasteVise on Fond; otherwise the colour
// nearest to it, mixed towards white or towards black, that does: a light
// blue for a blue on a dark face.
QColor CouleurLisible(QColor Voulue, QColor Fond);

// Moves Fenetre to Position, or just enough to lie wholly on the available
// area of its screen; a window larger than the area keeps its top left on it.
void PlaceSurEcran(QWidget& Fenetre, QPoint Position);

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
    QLineEdit* ChampDuree = nullptr;   // the day length, 80 or 110 pixels wide
    QLabel* Fleche = nullptr;          // the arrow's picture
    ImageGraph* Graphe = nullptr;      // its bottom strip has the window's face colour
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

// The arrow's picture for a screen of RapportPixels device pixels a point:
// its own black ink on a transparent ground when black is readable on Face,
// otherwise the same shape and edges in Encre (the palette's text colour).
QPixmap FlecheLisible(qreal RapportPixels, QColor Face, QColor Encre);

// Fits the window to the desktop it runs on, now and again each time the
// desktop changes while it runs: a new palette or colour scheme, a new
// application font, a new scale (the window moved to a screen of another
// scale). Each time it starts from what the window asked for, recorded
// here: its font, the hints' colour. It adapts the font (AjustePolice), the
// hints (CouleurLisible against the window's face), the arrow (FlecheLisible
// at the window's scale) and the chart's bottom strip, which has the face's
// colour; on a new scale it gives the window back its fixed size in points
// and repaints the whole chart. On the usual desktop nothing changes. A child
// of the window, created once the controls exist and before the chart is
// first drawn.
class SuiviBureau : public QObject {
  public:
    explicit SuiviBureau(ControlesAAdapter Controles);

    // Adapts the window to the desktop as it is now.
    void Adapte();

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void AdapteCouleurs();
    void AdapteFleche();
    void AdapteEchelle();
    bool TailleFixePerdue() const;
    void SuitEcran(QScreen* Ecran);
    void Planifie();

    ControlesAAdapter controles_;
    QWidget& fenetre_;
    QFont policeVoulue_;
    std::vector<std::pair<QLabel*, QColor>> indications_;  // each hint and its own colour
    QRgb faceGraphe_;                                      // the colour of the chart's strip
    qreal rapportGraphe_;                                  // the scale the chart was shown at
    QMetaObject::Connection dpiLogique_, dpiPhysique_;
    bool suitFenetre_ = false;  // its screen changes are followed
    bool enCours_ = false;      // adapting: the changes it makes itself are not followed
    bool planifie_ = false;
};

}  // namespace solmarin
