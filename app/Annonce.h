// What screen readers are told after each calculation and selection, and the
// texts they read for the slider and the chart.
#pragma once

#include <QAccessible>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/Annee.h"

namespace solmarin {

// What screen readers speak without the focus moving: each new text is
// published once the window has been quiet for a moment, so a burst (a slider
// drag, a held arrow key) speaks only its last state. How it reaches them
// depends on Qt (EvenementsDePublication): an announcement of the window, or
// this hidden widget as a notification.
class Annonceur : public QWidget {
    Q_OBJECT
  public:
    explicit Annonceur(QWidget* Parent);

    // Replaces the text to speak and restarts the wait before it is published.
    void Dit(const QString& Texte);

    // The text last given, spoken or about to be.
    const QString& Texte() const { return texte_; }

    // Publishes the pending text now, if any.
    void Publie();

    // A text waits for the quiet time to end.
    bool EnAttente() const { return attente_.isActive(); }

    // The quiet time, in milliseconds, after the last text before it is spoken.
    static constexpr int Attente = 150;

  signals:
    // Each text as it is published.
    void Publiee(const QString& Texte);

  private:
    QString texte_;
    QTimer attente_;
};

// The accessibility events that hand Annonce's text to screen readers, as
// the Qt built against speaks best (app/VersionsQt.h): with Qt 6.8, an
// announcement of the window carrying the text; before, the hidden
// notification, named with the text, changing its name and showing itself.
std::vector<std::unique_ptr<QAccessibleEvent>> EvenementsDePublication(Annonceur& Annonce);

// A latitude in degrees as it is spoken: "48,5° nord", "33,5° sud", "0°";
// rounded to the hundredth, with a decimal comma.
QString TexteLatitudeParlee(long double Degres);

// The slider's value as screen readers speak it: the degrees with one decimal
// and a point, "45.5", "45.0", "-0.5", as Orca formats a value whose step is
// 0.5 (one decimal place); the same text on every Qt and Orca.
QString TexteValeurCurseur(long double Degres);

// The date and the four results of a day, or its polar words:
// "21/06/2024 : Lever 03:55:57, Zénith 12:01:26, Coucher 20:06:55, Durée du jour 16:10:57".
QString TexteDuJourParle(double Jour, long double Lever, long double Zenith, long double Coucher);

// The line the chart's menu copies for the shown day: its date, the latitude
// (radians) and the four results or the polar words, in the same words as
// TexteDuJourParle: "21/06/2024, latitude 48,85° nord : Lever 03:55:57, ...".
QString TexteDuJourCopie(double Jour, long double Latitude, long double Lever, long double Zenith,
                         long double Coucher);

// The chart's text alternative before anything has been plotted.
QString DescriptionGraphVide();

// The chart's text alternative after a plot: the year and the latitude, the
// longest and the shortest day or the spans of polar day and polar night,
// and the selected day (JourChoisi, the text TexteDuJourParle gives for it).
QString DescriptionGraphAnnee(const TableAnnee& Annee, uint16_t An, long double Latitude,
                              const QString& JourChoisi);

}  // namespace solmarin
