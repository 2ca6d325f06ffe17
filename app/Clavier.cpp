/*
 * An event filter turns a Return or Enter press on a button into a click before the button handles
 * the key.
 */
#include "app/Clavier.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace solmarin {

namespace {

class EntreeClique : public QObject {
  public:
    explicit EntreeClique(QAbstractButton& Bouton) : QObject(&Bouton), bouton_(Bouton) {}

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Objet == &bouton_ && Evenement->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(Evenement)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                bouton_.click();
                // The key stops here: neither the button nor its parents receive it.
                return true;
            }
        }
        return QObject::eventFilter(Objet, Evenement);
    }

  private:
    QAbstractButton& bouton_;
};

}  // namespace

void EntreeCliqueBouton(QAbstractButton& Bouton) {
    // A second call is harmless: the newest filter runs first and consumes the key.
    Bouton.installEventFilter(new EntreeClique(Bouton));
}

}  // namespace solmarin
