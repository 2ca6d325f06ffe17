#include "app/Bureau.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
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
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/ImageGraph.h"
#include "app/ImagesNettes.h"
#include "chart/Cadre.h"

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
    QPoint placee(dans(Position.x(), zone.left(), zone.left() + zone.width(), taille.width()),
                  dans(Position.y(), zone.top(), zone.top() + zone.height(), taille.height()));
    // On a scaled screen Qt rounds the window's corner and its size to whole
    // device pixels apart (QPoint * and QSize * a ratio), and the screen's
    // size in points is its size in device pixels rounded too, so a window
    // that fits in points may end a device pixel past the screen (at 2.5, 419
    // points high from 13 to 432 give 33 + 1048 device pixels). It moves
    // towards the start until it ends before the least device pixel that
    // the screen's size in points can stand for.
    const QWindow* fenetre = Fenetre.windowHandle();
    const qreal rapport =
        fenetre != nullptr ? fenetre->devicePixelRatio() : ecran->devicePixelRatio();
    const QSize tailleEcran = taille * rapport;
    const auto finEcran = [rapport](int Fin) { return std::ceil((Fin - 0.5) * rapport); };
    while (placee.x() > zone.left() &&
           (placee * rapport).x() + tailleEcran.width() > finEcran(zone.left() + zone.width()))
        placee.rx() -= 1;
    while (placee.y() > zone.top() &&
           (placee * rapport).y() + tailleEcran.height() > finEcran(zone.top() + zone.height()))
        placee.ry() -= 1;
    if (placee != Position) Fenetre.move(placee);
}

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

QPixmap FlecheLisible(qreal RapportPixels, QColor Face, QColor Encre) {
    QPixmap fleche = ImageNette(QStringLiteral("fleche"), RapportPixels);
    if (RapportContraste(Qt::black, Face) >= ContrasteLisible || fleche.isNull()) return fleche;
    QImage image = fleche.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter peintre(&image);
    peintre.setCompositionMode(QPainter::CompositionMode_SourceIn);
    peintre.fillRect(image.rect(), Encre);
    peintre.end();
    QPixmap recoloree = QPixmap::fromImage(image);
    recoloree.setDevicePixelRatio(fleche.devicePixelRatio());
    return recoloree;
}

SuiviBureau::SuiviBureau(ControlesAAdapter Controles)
    : QObject(Controles.Fenetre),
      controles_(std::move(Controles)),
      fenetre_(*controles_.Fenetre),
      policeVoulue_(fenetre_.font()),
      faceGraphe_(CouleurFond(fenetre_.palette())),
      rapportGraphe_(fenetre_.devicePixelRatioF()) {
    for (QLabel* indication : controles_.Indications)
        indications_.emplace_back(indication, indication->palette().color(QPalette::WindowText));
    Adapte();
    fenetre_.installEventFilter(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // The palette follows the scheme; it may come after the signal.
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            [this] { Planifie(); });
#endif
}

void SuiviBureau::Adapte() {
    if (enCours_) return;
    enCours_ = true;
    AjustePolice(controles_, policeVoulue_);
    AdapteCouleurs();
    AdapteFleche();
    AdapteEchelle();
    enCours_ = false;
}

void SuiviBureau::AdapteCouleurs() {
    const QColor face = fenetre_.palette().color(QPalette::Window);
    for (const auto& [indication, voulue] : indications_) {
        const QColor lisible = CouleurLisible(voulue, face);
        QPalette palette = indication->palette();
        if (palette.color(QPalette::WindowText) == lisible) continue;
        // Only this role is the label's own: the others still follow the window.
        palette.setColor(QPalette::WindowText, lisible);
        indication->setPalette(palette);
    }

    // The strip below the plot has the window's face colour. Before the
    // chart is first drawn there is nothing to repaint: it is drawn with the
    // face in force then.
    const QRgb bande = CouleurFond(fenetre_.palette());
    if (bande != faceGraphe_ && controles_.Graphe->ACanevas()) {
        DessineBandeFond(controles_.Graphe->Canevas(), bande);
        controles_.Graphe->update();
    }
    faceGraphe_ = bande;
}

void SuiviBureau::AdapteFleche() {
    // Made anew from its picture for the palette and the scale in force,
    // never from the one shown, in the active window's colours, as the labels
    // beside it are drawn: the palette's current group may be another one
    // when this runs (with Qt 6.8's GTK theme, the grey of disabled text
    // while the window is being shown).
    const QPalette& palette = fenetre_.palette();
    const QPixmap fleche = FlecheLisible(fenetre_.devicePixelRatioF(),
                                         palette.color(QPalette::Active, QPalette::Window),
                                         palette.color(QPalette::Active, QPalette::WindowText));
    const QPixmap montree = controles_.Fleche->pixmap();
    if (montree.isNull() || montree.devicePixelRatio() != fleche.devicePixelRatio() ||
        montree.toImage() != fleche.toImage())
        controles_.Fleche->setPixmap(fleche);
}

bool SuiviBureau::TailleFixePerdue() const {
    const QSize fixe = fenetre_.minimumSize();
    return fixe == fenetre_.maximumSize() && fenetre_.size() != fixe;
}

void SuiviBureau::AdapteEchelle() {
    // Moved to a screen of another scale, the window keeps its size in device
    // pixels, which is another size in points; its size is fixed in points.
    if (TailleFixePerdue()) fenetre_.resize(fenetre_.minimumSize());

    // The chart reads the scale at each paint; a new scale repaints it whole.
    const qreal rapport = fenetre_.devicePixelRatioF();
    if (rapport != rapportGraphe_) controles_.Graphe->update();
    rapportGraphe_ = rapport;
}

void SuiviBureau::SuitEcran(QScreen* Ecran) {
    disconnect(dpiLogique_);
    disconnect(dpiPhysique_);
    if (Ecran == nullptr) return;
    // A screen whose resolution changes changes the scale of the windows on it.
    dpiLogique_ = connect(Ecran, &QScreen::logicalDotsPerInchChanged, this, [this] { Planifie(); });
    dpiPhysique_ =
        connect(Ecran, &QScreen::physicalDotsPerInchChanged, this, [this] { Planifie(); });
}

void SuiviBureau::Planifie() {
    if (planifie_) return;
    planifie_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            planifie_ = false;
            Adapte();
        },
        Qt::QueuedConnection);
}

bool SuiviBureau::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Objet != &fenetre_ || enCours_) return QObject::eventFilter(Objet, Evenement);
    switch (Evenement->type()) {
        // The window has its new palette, font or screen when these come.
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        case QEvent::DevicePixelRatioChange:
#endif
            Adapte();
            break;
        // These come before the window takes the desktop's new font or
        // palette: it takes them first, then it is adapted. Its texts may fit
        // otherwise even when its own font stays (a face installed or removed).
        case QEvent::ApplicationFontChange:
        case QEvent::ApplicationPaletteChange: {
            QObject& fenetre = fenetre_;
            fenetre.event(Evenement);
            Adapte();
            return true;
        }
        case QEvent::Resize:
            // After a new scale, Qt gives the window another size in points.
            if (TailleFixePerdue()) Planifie();
            break;
        case QEvent::Show:
            // The window's screen is known once it is shown.
            if (QWindow* fenetre = fenetre_.windowHandle(); fenetre != nullptr && !suitFenetre_) {
                suitFenetre_ = true;
                connect(fenetre, &QWindow::screenChanged, this, [this](QScreen* Ecran) {
                    SuitEcran(Ecran);
                    Planifie();
                });
                SuitEcran(fenetre->screen());
                Adapte();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(Objet, Evenement);
}

}  // namespace solmarin
