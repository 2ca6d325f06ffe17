#include "app/Annonceur.h"

#include "app/VersionsQt.h"

namespace solmarin {

Annonceur::Annonceur(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("Annonceur"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Never shown: it exists only for assistive technology.
    setVisible(false);
    attente_.setSingleShot(true);
    attente_.setInterval(Attente);
    connect(&attente_, &QTimer::timeout, this, [this] { Publie(); });
}

void Annonceur::Dit(const QString& Texte, Suite Apres) {
    texte_ = Texte;
    apres_ = Apres;
    attente_.start();
}

std::vector<std::unique_ptr<QAccessibleEvent>> EvenementsDePublication(Annonceur& Annonce) {
    std::vector<std::unique_ptr<QAccessibleEvent>> evenements;
    if (Annonce.Apres() == Annonceur::Suite::Seul) {
        // The window announces the text, where the Qt built against and the
        // one running have announcements (app/VersionsQt.h); the notification
        // itself stays hidden.
        QWidget* fenetre = Annonce.parentWidget() ? Annonce.parentWidget() : &Annonce;
        if (auto annonce = EvenementAnnonce(fenetre, Annonce.Texte())) {
            evenements.push_back(std::move(annonce));
            return evenements;
        }
    }
    // A notification that shows itself is spoken by screen readers wherever
    // the focus is; its name is the text.
    evenements.push_back(std::make_unique<QAccessibleEvent>(&Annonce, QAccessible::NameChanged));
    evenements.push_back(std::make_unique<QAccessibleEvent>(&Annonce, QAccessible::ObjectShow));
    return evenements;
}

void Annonceur::Publie() {
    attente_.stop();
    if (texte_.isEmpty()) return;
    for (const auto& e : EvenementsDePublication(*this))
        QAccessible::updateAccessibility(e.get());
    emit Publiee(texte_);
}

}  // namespace solmarin
