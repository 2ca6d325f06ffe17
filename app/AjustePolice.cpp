#include "app/AjustePolice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <string>

#include "chart/Cadre.h"
#include "solar/CalculSoleil.h"
#include "solar/TexteHeure.h"

namespace solmarin {

namespace {

// Width left for the text inside a line edit of the given width: the style's
// contents rectangle less the edit's own margins (QLineEdit keeps 2 pixels on
// each side of its text).
int LargeurTexteEdit(const QLineEdit& Edit, int Largeur) {
    QStyleOptionFrame option;
    option.initFrom(&Edit);
    option.rect = QRect(0, 0, Largeur, Edit.height());
    option.lineWidth = Edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &Edit);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contenu = Edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &Edit);
    const QMargins marges = Edit.textMargins();
    return contenu.width() - marges.left() - marges.right() - 2 * 2;
}

int LargeurTexteBouton(const QPushButton& Bouton) {
    QStyleOptionButton option;
    option.initFrom(&Bouton);
    option.text = Bouton.text();
    return Bouton.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &Bouton).width();
}

}  // namespace

std::vector<TexteEtPlace> TextesAPlacer(const ControlesAAdapter& Controles) {
    std::vector<TexteEtPlace> textes;
    for (const QLabel* label : Controles.Labels)
        textes.push_back(
            {label->text(), label->contentsRect().width(), label->contentsRect().height()});
    const QPushButton& bouton = *Controles.Bouton;
    textes.push_back({bouton.text(), LargeurTexteBouton(bouton), bouton.height()});
    const QLineEdit& duree = *Controles.ChampDuree;
    // The result fields' texts at their narrowest place: a time, and the
    // words of a polar day or night, the day length's in the widened field.
    const auto ajoute = [&](const std::string& Texte, int Largeur) {
        if (Texte.empty()) return;
        const TexteEtPlace place{QString::fromStdString(Texte), LargeurTexteEdit(duree, Largeur),
                                 duree.height()};
        for (const TexteEtPlace& deja : textes)
            if (deja.Texte == place.Texte && deja.Largeur == place.Largeur) return;
        textes.push_back(place);
    };
    ajoute(TexteHeure(0), Controles.LargeurDuree);
    for (const JourSoleil& t : {TripleJourPolaire, TripleNuitPolaire}) {
        const TextesDuJour polaires = TextesDesResultats(t);
        for (const std::string* heure : {&polaires.Lever, &polaires.Zenith, &polaires.Coucher})
            ajoute(*heure, Controles.LargeurDuree);
        ajoute(polaires.DureeJour, Controles.LargeurDureePolaire);
    }
    return textes;
}

std::vector<TexteEtPlace> TextesTropLarges(const ControlesAAdapter& Controles,
                                           const QFont& Police) {
    const QFontMetrics mesures(Police);
    std::vector<TexteEtPlace> trop;
    for (const TexteEtPlace& t : TextesAPlacer(Controles))
        if (mesures.horizontalAdvance(t.Texte) > t.Largeur || mesures.height() > t.Hauteur)
            trop.push_back(t);
    return trop;
}

namespace {

// The fit of the texts, and the face the chart's are drawn in, reported on
// demand for checks on other systems: QT_LOGGING_RULES=solmarin.textes.info=true.
Q_LOGGING_CATEGORY(lcTextes, "solmarin.textes", QtWarningMsg)

void RapporteAjustement(const ControlesAAdapter& Controles, const QFont& Police) {
    if (!lcTextes().isInfoEnabled()) return;
    const std::vector<TexteEtPlace> trop = TextesTropLarges(Controles, Police);
    QStringList coupes;
    for (const TexteEtPlace& t : trop)
        coupes << QStringLiteral("« %1 » (%2 x %3)").arg(t.Texte).arg(t.Largeur).arg(t.Hauteur);
    qCInfo(lcTextes).noquote() << QStringLiteral("%1 textes en %2 %3 px, %4 coupés%5")
                                      .arg(TextesAPlacer(Controles).size())
                                      .arg(QFontInfo(Police).family())
                                      .arg(QFontInfo(Police).pixelSize())
                                      .arg(trop.size())
                                      .arg(coupes.isEmpty()
                                               ? QString()
                                               : QStringLiteral(" : ") +
                                                     coupes.join(QStringLiteral(", ")));
    // The chart's letters and numbers, in the frame's own font.
    const QFontInfo cadre(PoliceCadre());
    qCInfo(lcTextes).noquote() << QStringLiteral("graphique en %1 %2 px%3")
                                      .arg(cadre.family())
                                      .arg(cadre.pixelSize())
                                      .arg(cadre.bold() ? QStringLiteral(" gras") : QString());
}

}  // namespace

void AjustePolice(const ControlesAAdapter& Controles, const QFont& Voulue) {
    QWidget& fenetre = *Controles.Fenetre;
    // Voulue's own attributes (face and size), the others as the window has
    // them now from the desktop's font.
    QFont police = Voulue.resolve(fenetre.font());
    if (!TextesTropLarges(Controles, police).empty()) {
        // The same face at smaller sizes, whatever fontconfig substituted for it.
        police.setFamilies({QFontInfo(police).family()});
        for (int taille = police.pixelSize() - 1; taille >= 6; --taille) {
            police.setPixelSize(taille);
            if (TextesTropLarges(Controles, police).empty()) break;
        }
    }
    fenetre.setFont(police);  // nothing happens when it is the window's font already
    RapporteAjustement(Controles, police);
}

namespace {

// Sees each widget polished, before it is first shown.
class PoliceDuParent : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() != QEvent::Polish || !Objet->isWidgetType()) return false;
        auto& fenetre = static_cast<QWidget&>(*Objet);
        if (fenetre.isWindow() && fenetre.parentWidget() != nullptr &&
            !fenetre.testAttribute(Qt::WA_WindowPropagation)) {
            fenetre.setAttribute(Qt::WA_WindowPropagation);
            // Resolved again, now from the parent.
            fenetre.setFont(QFont());
        }
        return false;
    }
};

}  // namespace

void FenetresAPoliceDuParent(QObject& Proprietaire) {
    QCoreApplication::instance()->installEventFilter(new PoliceDuParent(&Proprietaire));
}

}  // namespace solmarin
