// The chart control: shows its own 385 x 264 bitmap and reports mouse
// moves made while a button is held, also outside the control (Qt's implicit
// grab keeps sending them to the widget that got the press). From the
// keyboard it picks days of the plotted year, and it draws the focus mark
// around itself when the keyboard brought the focus there. Its menu (right
// button, Menu key, Shift+F10) copies the picture or the shown day's results
// to the clipboard; Ctrl+C copies the picture.
//
// On a scaled screen it keeps the chart as the screen shows it, an image of
// device pixels for the ratio it was last painted at: each drawing on the
// bitmap updates the device pixels that the drawn chart pixels show, and a
// paint copies them.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/Annee.h"
#include "chart/Toile.h"

class QAction;
class QMenu;

namespace solmarin {

class ImageGraph : public QWidget {
    Q_OBJECT
  public:
    explicit ImageGraph(QWidget* Parent = nullptr);

    // The drawing surface; the first request creates the bitmap, later ones
    // return the same one. What is drawn on it is shown: the chart updates
    // itself.
    Toile& Canevas();

    // The widget's points that the drawings since the last paint will
    // repaint: the chart pixels they touched, each with what
    // DebordDesMisesAJour adds around it.
    QRegion ZoneARepeindre() const;

    // The chart's device pixels for a paint whose device transform is
    // VersEcran, brought up to date with the drawings since the last call: the
    // image the paint copies. Made anew when the scale or the chart's place
    // on the painted surface changes.
    const QImage& EcranAJour(const QTransform& VersEcran);
    bool ACanevas() const { return toile_.has_value(); }

    // Where the keys read the plotted year and the index of its marked day
    // (An is 0 before the first plot): the owner's fields, read at each key
    // and never copied, so that the chart and its owner cannot disagree.
    // They must outlive the chart. Until this is called the chart has no year.
    void SuitJour(const uint16_t& An, const IndiceJour& JourSel) {
        an_ = &An;
        jour_ = &JourSel;
    }

    // The day the key Touche picks, as an index in the plotted year: Left and
    // Right the day before or after, PageUp and PageDown the same day of the
    // month before or after (at most that month's last day), Home 1 January
    // and End 31 December. Empty for any other key or modifier; a key of
    // these with no day to pick (before the first plot, past either end of
    // the year) gives JourHorsAnnee. The keypad's and the layout group's
    // flags do not count as modifiers (TouchesTenues).
    std::optional<int64_t> JourDeTouche(int Touche, Qt::KeyboardModifiers Touches) const;
    static constexpr int64_t JourHorsAnnee = -1;

    // The keys above in words, for the chart's text alternative; made from
    // the same table as JourDeTouche.
    static QString AideClavier();

    // What the chart shows, in words, for screen readers. While the chart has
    // the focus a new text replaces the old one silently, so that a screen
    // reader does not read it out at each key; it is published once the
    // focus leaves.
    void DecritAnnee(const QString& Texte);
    const QString& Description() const { return description_; }

    // The focus mark around the chart, in its parent's coordinates: two pixels
    // wide, one pixel away from the picture, which it never covers.
    QRect CadreFocus() const;
    bool MarqueFocus() const { return marqueFocus_; }

    // The line "Copier les résultats" copies: the shown day's date, latitude
    // and results. Empty, and the item greyed out, before the first result.
    void MontreResultats(const QString& Texte);
    const QString& TexteResultats() const { return resultats_; }

    // The chart's menu and its two items. The menu is made the first time it
    // is asked for: the first frame does not show it.
    QMenu* Menu();
    QAction* ActionCopieGraph() const { return copieGraph_; }
    QAction* ActionCopieResultats() const { return copieResultats_; }

    // The picture, as it is (385 x 264, the marker included), or the results
    // line, onto the clipboard.
    void CopieGraph();
    void CopieResultats() const;

    QSize sizeHint() const override { return {Geometrie::Largeur, Geometrie::Hauteur}; }

  signals:
    // Every move with a button held: buttons and modifiers held, pointer
    // position in chart pixels.
    void SourisBouge(Qt::MouseButtons Boutons, Qt::KeyboardModifiers Touches, int X, int Y);
    // A key picked the day at Indice in the plotted year.
    void JourChoisi(solmarin::IndiceJour Indice);

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void mouseMoveEvent(QMouseEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void contextMenuEvent(QContextMenuEvent* Evenement) override;
    void focusInEvent(QFocusEvent* Evenement) override;
    void focusOutEvent(QFocusEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void ChangementDeToile(const QRect& Pixels);
    QRect ZoneDeMiseAJour(const QRect& Pixels) const;
    void FaitLaGrille(const QTransform& VersEcran);
    int RangeesParBande() const;
    void CopieSurEcran(const QRect& Pixels);
    void MontreMarqueFocus(bool Visible);
    void PeintMarqueFocus();
    void PublieDescription();

    std::optional<Toile> toile_;
    // The chart pixels drawn since the last paint, none inside another; past
    // a few they are kept as the rectangle around them.
    std::vector<QRect> changes_;
    // The chart in device pixels, for the device transform that the last
    // paint had: its scale, and the chart's corner in points there.
    QImage ecran_;
    bool grilleFaite_ = false;  // the grid below was made for the last paint
    bool memeImage_ = false;    // one device pixel a chart pixel: the bitmap itself
    double echelleX_ = 0;
    double echelleY_ = 0;
    QPoint origine_;
    QPoint coinEcran_;         // the device pixel of the chart's corner
    std::vector<int> bordsX_;  // BordsDesPoints of the chart's columns
    std::vector<int> bordsY_;  // and of its rows
    const uint16_t* an_ = nullptr;
    const IndiceJour* jour_ = nullptr;
    QString description_;
    bool marqueFocus_ = false;  // the chart has the focus and the keyboard is in use
    QString resultats_;
    QAction* copieGraph_ = nullptr;
    QAction* copieResultats_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace solmarin
