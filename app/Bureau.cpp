#include "app/Bureau.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

#include "app/TForm1.h"

namespace solmarin {

namespace {

// Relative luminance of an sRGB colour (WCAG 2).
double Luminance(QColor Couleur) {
    const auto lineaire = [](int Canal) {
        const double c = Canal / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineaire(Couleur.red()) + 0.7152 * lineaire(Couleur.green()) +
           0.0722 * lineaire(Couleur.blue());
}

QColor Melange(QColor De, QColor Vers, double Part) {
    const auto canal = [Part](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * Part));
    };
    return QColor(canal(De.red(), Vers.red()), canal(De.green(), Vers.green()),
                  canal(De.blue(), Vers.blue()));
}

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

double RapportContraste(QColor Premiere, QColor Seconde) {
    const double a = Luminance(Premiere);
    const double b = Luminance(Seconde);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor CouleurLisible(QColor Voulue, QColor Fond) {
    if (RapportContraste(Voulue, Fond) >= ContrasteVise) return Voulue;
    // The smallest step towards white or black that is readable; the
    // extreme with the better contrast when neither is.
    constexpr int Pas = 64;
    for (int i = 1; i <= Pas; ++i) {
        const double part = static_cast<double>(i) / Pas;
        for (const QColor extreme : {QColor(Qt::white), QColor(Qt::black)}) {
            const QColor essai = Melange(Voulue, extreme, part);
            if (RapportContraste(essai, Fond) >= ContrasteVise) return essai;
        }
    }
    return RapportContraste(Qt::white, Fond) >= RapportContraste(Qt::black, Fond)
               ? QColor(Qt::white)
               : QColor(Qt::black);
}

void PlaceSurEcran(QWidget& Fenetre, QPoint Position) {
    Fenetre.move(Position);
    const QScreen* ecran = Fenetre.screen();
    if (ecran == nullptr) return;
    const QRect zone = ecran->availableGeometry();
    const QSize taille = Fenetre.frameGeometry().size();
    const auto dans = [](int Voulu, int Debut, int Fin, int Longueur) {
        return std::max(Debut, std::min(Voulu, Fin - Longueur));
    };
    const QPoint placee(
        dans(Position.x(), zone.left(), zone.left() + zone.width(), taille.width()),
        dans(Position.y(), zone.top(), zone.top() + zone.height(), taille.height()));
    if (placee != Position) Fenetre.move(placee);
}

std::vector<TexteEtPlace> TextesAPlacer(const TForm1& Fenetre) {
    std::vector<TexteEtPlace> textes;
    for (const QLabel* label : {Fenetre.Label1, Fenetre.Label2, Fenetre.Label3, Fenetre.Label4,
                                Fenetre.Label5, Fenetre.Label6, Fenetre.Label7, Fenetre.Label8})
        textes.push_back(
            {label->text(), label->contentsRect().width(), label->contentsRect().height()});
    textes.push_back({Fenetre.Calculer->text(), LargeurTexteBouton(*Fenetre.Calculer),
                      Fenetre.Calculer->height()});
    // The result fields at their narrowest: 80 pixels for a time, 110 for
    // the polar words in the widened day-length field.
    for (const QString& texte : {QStringLiteral("00:00:00"), QStringLiteral("Minuit")})
        textes.push_back({texte, LargeurTexteEdit(*Fenetre.edDJ, 80), Fenetre.edDJ->height()});
    for (const QString& texte :
         {QStringLiteral("Jour permanent"), QStringLiteral("Nuit permanente")})
        textes.push_back({texte, LargeurTexteEdit(*Fenetre.edDJ, 110), Fenetre.edDJ->height()});
    return textes;
}

std::vector<TexteEtPlace> TextesTropLarges(const TForm1& Fenetre, const QFont& Police) {
    const QFontMetrics mesures(Police);
    std::vector<TexteEtPlace> trop;
    for (const TexteEtPlace& t : TextesAPlacer(Fenetre))
        if (mesures.horizontalAdvance(t.Texte) > t.Largeur || mesures.height() > t.Hauteur)
            trop.push_back(t);
    return trop;
}

namespace {

// The fit of the texts, reported on demand for checks on other systems:
// QT_LOGGING_RULES=solmarin.textes.info=true.
Q_LOGGING_CATEGORY(lcTextes, "solmarin.textes", QtWarningMsg)

void RapporteAjustement(const TForm1& Fenetre, const QFont& Police) {
    if (!lcTextes().isInfoEnabled()) return;
    const std::vector<TexteEtPlace> trop = TextesTropLarges(Fenetre, Police);
    QStringList coupes;
    for (const TexteEtPlace& t : trop)
        coupes << QStringLiteral("« %1 » (%2 x %3)").arg(t.Texte).arg(t.Largeur).arg(t.Hauteur);
    qCInfo(lcTextes).noquote() << QStringLiteral("%1 textes en %2 %3 px, %4 coupés%5")
                                      .arg(TextesAPlacer(Fenetre).size())
                                      .arg(QFontInfo(Police).family())
                                      .arg(QFontInfo(Police).pixelSize())
                                      .arg(trop.size())
                                      .arg(coupes.isEmpty()
                                               ? QString()
                                               : QStringLiteral(" : ") +
                                                     coupes.join(QStringLiteral(", ")));
}

}  // namespace

void AjustePolice(TForm1& Fenetre) {
    QFont police = Fenetre.font();
    if (!TextesTropLarges(Fenetre, police).empty()) {
        // The same face at smaller sizes, whatever fontconfig substituted for it.
        police.setFamilies({QFontInfo(police).family()});
        for (int taille = police.pixelSize() - 1; taille >= 6; --taille) {
            police.setPixelSize(taille);
            if (TextesTropLarges(Fenetre, police).empty()) break;
        }
        Fenetre.setFont(police);
    }
    RapporteAjustement(Fenetre, police);
}

void AdapteCouleurs(TForm1& Fenetre) {
    const QColor face = Fenetre.palette().color(QPalette::Window);
    for (QLabel* indication : {Fenetre.Label4, Fenetre.Label8}) {
        QPalette palette = indication->palette();
        const QColor voulue = palette.color(QPalette::WindowText);
        const QColor lisible = CouleurLisible(voulue, face);
        if (lisible == voulue) continue;
        palette.setColor(QPalette::WindowText, lisible);
        indication->setPalette(palette);
    }

    // The arrow is black ink on a transparent ground; on a dark face it takes
    // the palette's text colour, with the same shape and edges.
    const QColor encre = Fenetre.palette().color(QPalette::WindowText);
    if (RapportContraste(Qt::black, face) >= ContrasteLisible) return;
    QPixmap fleche = Fenetre.Image1->pixmap();
    if (fleche.isNull()) return;
    QImage image = fleche.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter peintre(&image);
    peintre.setCompositionMode(QPainter::CompositionMode_SourceIn);
    peintre.fillRect(image.rect(), encre);
    peintre.end();
    QPixmap recoloree = QPixmap::fromImage(image);
    recoloree.setDevicePixelRatio(fleche.devicePixelRatio());
    Fenetre.Image1->setPixmap(recoloree);
}

}  // namespace solmarin
