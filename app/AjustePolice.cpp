#include "app/AjustePolice.h"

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
    // The result fields at their narrowest: 80 pixels for a time, 110 for
    // the polar words in the widened day-length field.
    for (const QString& texte : {QStringLiteral("00:00:00"), QStringLiteral("Minuit")})
        textes.push_back({texte, LargeurTexteEdit(duree, 80), duree.height()});
    for (const QString& texte :
         {QStringLiteral("Jour permanent"), QStringLiteral("Nuit permanente")})
        textes.push_back({texte, LargeurTexteEdit(duree, 110), duree.height()});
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

// The fit of the texts, reported on demand for checks on other systems:
// QT_LOGGING_RULES=solmarin.textes.info=true.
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

}  // namespace solmarin
