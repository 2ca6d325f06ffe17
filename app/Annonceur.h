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
// depends on Qt and on what the text follows (EvenementsDePublication): an
// announcement of the window, or this hidden widget as a notification.
class Annonceur : public QWidget {
    Q_OBJECT
  public:
    // What a text follows. Seul: nothing the screen reader speaks by itself.
    // ApresValeur: the new value of the focused control (a slider step), which
    // the screen reader speaks first.
    enum class Suite { Seul, ApresValeur };

    explicit Annonceur(QWidget* Parent);

    // Replaces the text to speak and restarts the wait before it is published.
    void Dit(const QString& Texte, Suite Apres = Suite::Seul);

    // The text last given, spoken or about to be, and what it follows.
    const QString& Texte() const { return texte_; }
    Suite Apres() const { return apres_; }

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
    Suite apres_ = Suite::Seul;
    QTimer attente_;
};

// The accessibility events that hand Annonce's text to screen readers, as
// the Qt the program runs with speaks best (app/VersionsQt.h): with Qt 6.8,
// an announcement of the window carrying the text; before, or when built
// against a Qt without announcements, the hidden notification, named with
// the text, changing its name and showing itself.
// A text after a value goes as the notification on every Qt: Orca 51 queues
// a polite announcement ahead of the value change it has not yet spoken, and
// the value would then cut the results short; the notification's events wait
// behind the value's, on Orca 43, 48 and 51 alike.
std::vector<std::unique_ptr<QAccessibleEvent>> EvenementsDePublication(Annonceur& Annonce);

}  // namespace solmarin
