// The announcer: what screen readers are told after each calculation and
// selection, published once the window is quiet.
#pragma once

#include <QAccessible>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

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

}  // namespace solmarin
