#include "app/ImageGraph.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Clavier.h"
#include "app/PixelsEcran.h"
#include "solar/Calendrier.h"

namespace solmarin {

ImageGraph::ImageGraph(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);  // moves arrive only while a button is held
    // A click gives the chart the focus, and the window's Tab chain reaches it too.
    setFocusPolicy(Qt::ClickFocus);
    // The focus mark lies on the parent, around the picture.
    if (Parent != nullptr) Parent->installEventFilter(this);

    copieGraph_ = new QAction(QStringLiteral("Copier le graphique"), this);
    // Ctrl+C while the chart has the focus; the menu shows the keys too.
    copieGraph_->setShortcut(QKeySequence::Copy);
    copieGraph_->setShortcutContext(Qt::WidgetShortcut);
    addAction(copieGraph_);
    connect(copieGraph_, &QAction::triggered, this, &ImageGraph::CopieGraph);
    copieResultats_ = new QAction(QStringLiteral("Copier les résultats"), this);
    copieResultats_->setEnabled(false);
    connect(copieResultats_, &QAction::triggered, this, &ImageGraph::CopieResultats);
    menu_ = new QMenu(this);
    menu_->addAction(copieGraph_);
    menu_->addAction(copieResultats_);
}

void ImageGraph::MontreResultats(const QString& Texte) {
    resultats_ = Texte;
    copieResultats_->setEnabled(!resultats_.isEmpty());
}

void ImageGraph::CopieGraph() {
    // Before any drawing this is the blank bitmap, as the screen shows it.
    QGuiApplication::clipboard()->setImage(Canevas().Image());
}

void ImageGraph::CopieResultats() const {
    if (!resultats_.isEmpty()) QGuiApplication::clipboard()->setText(resultats_);
}

void ImageGraph::contextMenuEvent(QContextMenuEvent* Evenement) {
    Evenement->accept();
    // The Menu key may come twice on X11: as a key, and as the menu request
    // the platform makes of it.
    if (menu_->isVisible()) return;
    if (Evenement->reason() == QContextMenuEvent::Mouse) {
        menu_->popup(Evenement->globalPos());
        return;
    }
    // From the keyboard the menu opens on the picture, not where the pointer
    // is, with its first item selected: a screen reader speaks it at once.
    menu_->popup(mapToGlobal(rect().center()));
    menu_->setActiveAction(copieGraph_);
}

Toile& ImageGraph::Canevas() {
    if (!toile_) toile_.emplace();
    return *toile_;
}

void ImageGraph::paintEvent(QPaintEvent* Evenement) {
    if (!toile_) return;
    QPainter peintre(this);
    // Painted device pixel by device pixel: on a scaled screen every device
    // pixel shows the chart pixel whose point owns it on the window's grid, at
    // the painter's scale (PixelDuGraph), the rule by which the pointer picks
    // a column too. Each chart pixel stays a sharp block of whole device
    // pixels, with no blending.
    const QTransform versEcran = peintre.deviceTransform();
    // One device pixel a chart pixel, on whole device pixels: the rule maps
    // each pixel to itself, and the bitmap is copied as it is.
    if (versEcran.type() <= QTransform::TxTranslate &&
        versEcran.dx() == std::floor(versEcran.dx()) &&
        versEcran.dy() == std::floor(versEcran.dy())) {
        peintre.drawImage(Evenement->rect(), toile_->Image(), Evenement->rect());
        return;
    }
    const double echelleX = EchelleDuGraph(versEcran.m11(), EchelleDeLaFenetre(*this));
    const double echelleY = EchelleDuGraph(versEcran.m22(), EchelleDeLaFenetre(*this));
    // The chart's place on the painted surface, in points: a widget lies on
    // whole points of its window.
    const int origineX = static_cast<int>(std::lround(versEcran.dx() / echelleX));
    const int origineY = static_cast<int>(std::lround(versEcran.dy() / echelleY));
    const QRectF zone = versEcran.mapRect(QRectF(Evenement->rect()));
    const int x0 = static_cast<int>(std::floor(zone.left()));
    const int y0 = static_cast<int>(std::floor(zone.top()));
    const int x1 = static_cast<int>(std::ceil(zone.right()));
    const int y1 = static_cast<int>(std::ceil(zone.bottom()));
    if (x1 <= x0 || y1 <= y0) return;

    const QImage& source = toile_->Image();
    const auto pixelSource = [](int Pixel, int Origine, double Echelle, int Taille) {
        return std::clamp(PixelDuGraph(Pixel, Origine, Echelle), 0, Taille - 1);
    };
    std::vector<int> colonnes(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        colonnes[static_cast<size_t>(x - x0)] = pixelSource(x, origineX, echelleX, source.width());
    QImage ecran(x1 - x0, y1 - y0, QImage::Format_RGB32);
    for (int y = y0; y < y1; ++y) {
        const auto* ligneSource = reinterpret_cast<const QRgb*>(
            source.constScanLine(pixelSource(y, origineY, echelleY, source.height())));
        auto* ligne = reinterpret_cast<QRgb*>(ecran.scanLine(y - y0));
        for (size_t i = 0; i < colonnes.size(); ++i)
            ligne[i] = ligneSource[colonnes[i]];
    }
    // Drawn in device coordinates, one image pixel to one device pixel.
    peintre.setWorldTransform(versEcran.inverted());
    peintre.drawImage(QPoint(x0, y0), ecran);
}

void ImageGraph::mouseMoveEvent(QMouseEvent* Evenement) {
    // position() may come rounded to a whole point; events from the windowing
    // system keep the fraction in scenePosition(), relative to the window.
    // Events made by hand carry the widget position in both.
    const QPoint origine = mapTo(window(), QPoint(0, 0));
    const QPointF decalage(origine);
    QPointF position = Evenement->scenePosition() - decalage;
    const QPointF ecart = position - Evenement->position();
    if (std::abs(ecart.x()) > 0.5 || std::abs(ecart.y()) > 0.5) position = Evenement->position();
    // The device pixel under the pointer picks the chart pixel it shows. Qt
    // divided the windowing system's position by the window's ratio; the
    // chart is painted at the scale the paint takes too (EchelleDuGraph).
    const qreal echelleFenetre = EchelleDeLaFenetre(*this);
    const qreal echelle = EchelleDuGraph(devicePixelRatioF(), echelleFenetre);
    const QPointF pointeur = position + decalage;
    const QPoint marge = MargeDeLaSurface(*this);
    emit SourisBouge(Evenement->buttons(), Evenement->modifiers(),
                     PixelDuGraph(PixelDuPointeur(pointeur.x(), marge.x(), echelleFenetre),
                                  origine.x(), echelle),
                     PixelDuGraph(PixelDuPointeur(pointeur.y(), marge.y(), echelleFenetre),
                                  origine.y(), echelle));
}

namespace {

// Where a chart key moves the marked day.
enum class Saut { JourAvant, JourApres, MoisAvant, MoisApres, PremierJour, DernierJour };

struct ToucheGraph {
    Qt::Key Touche;
    Saut Ou;
};

// The chart's keys, grouped as the help names them: the keys, the words for
// them and for what they pick. JourDeTouche and AideClavier both read this table.
struct GroupeDeTouches {
    std::vector<ToucheGraph> Touches;
    const char* Noms;
    const char* Effet;
};

const std::vector<GroupeDeTouches>& TouchesDuGraph() {
    static const std::vector<GroupeDeTouches> groupes = {
        {{{Qt::Key_Left, Saut::JourAvant}, {Qt::Key_Right, Saut::JourApres}},
         "les flèches gauche et droite",
         "choisissent le jour d'avant ou d'après"},
        {{{Qt::Key_PageUp, Saut::MoisAvant}, {Qt::Key_PageDown, Saut::MoisApres}},
         "Page précédente et Page suivante",
         "le même jour du mois d'avant ou d'après"},
        {{{Qt::Key_Home, Saut::PremierJour}}, "Début", "le 1er janvier"},
        {{{Qt::Key_End, Saut::DernierJour}}, "Fin", "le 31 décembre"},
    };
    return groupes;
}

std::optional<Saut> SautDeTouche(int Touche) {
    for (const GroupeDeTouches& groupe : TouchesDuGraph())
        for (const ToucheGraph& t : groupe.Touches)
            if (t.Touche == Touche) return t.Ou;
    return std::nullopt;
}

}  // namespace

std::optional<int64_t> ImageGraph::JourDeTouche(int Touche, Qt::KeyboardModifiers Touches) const {
    // A key held with it makes another key.
    if (TouchesTenues(Touches) != Qt::NoModifier) return std::nullopt;
    const std::optional<Saut> saut = SautDeTouche(Touche);
    if (!saut) return std::nullopt;
    const uint16_t an = an_ == nullptr ? 0 : *an_;
    const IndiceJour jour = jour_ == nullptr ? 0 : *jour_;
    const SerieJour premier = an == 0 ? 0 : SerieDeDate(an, 1, 1);
    const int64_t dernier = an == 0 ? 0 : SerieDeDate(an, 12, 31) - premier;
    int64_t cible = 0;
    switch (*saut) {
        case Saut::JourAvant:
            cible = jour - 1;
            break;
        case Saut::JourApres:
            cible = jour + 1;
            break;
        case Saut::PremierJour:
            cible = 0;
            break;
        case Saut::DernierJour:
            cible = dernier;
            break;
        case Saut::MoisAvant:
        case Saut::MoisApres:
            cible = MemeJourAutreMois(premier + jour, *saut == Saut::MoisAvant ? -1 : 1) - premier;
            break;
    }
    // Before the first plot there is no year; outside it there is no day.
    if (an == 0 || cible < 0 || cible > dernier) return JourHorsAnnee;
    return cible;
}

QString ImageGraph::AideClavier() {
    // "Au clavier, A x, B y et C z.", made once: each new day's description
    // includes it.
    static const QString aide = [] {
        const std::vector<GroupeDeTouches>& groupes = TouchesDuGraph();
        QString texte = QStringLiteral("Au clavier, ");
        for (size_t i = 0; i < groupes.size(); ++i) {
            if (i > 0)
                texte += i + 1 == groupes.size() ? QStringLiteral(" et ") : QStringLiteral(", ");
            texte +=
                QString::fromUtf8(groupes[i].Noms) + u' ' + QString::fromUtf8(groupes[i].Effet);
        }
        return texte + u'.';
    }();
    return aide;
}

void ImageGraph::keyPressEvent(QKeyEvent* Evenement) {
    // The menu's keys: Menu, and Shift+F10 as in other desktop programs.
    const Qt::KeyboardModifiers touches = TouchesTenues(Evenement->modifiers());
    if ((Evenement->key() == Qt::Key_Menu && touches == Qt::NoModifier) ||
        (Evenement->key() == Qt::Key_F10 && touches == Qt::ShiftModifier)) {
        QContextMenuEvent demande(QContextMenuEvent::Keyboard, rect().center(),
                                  mapToGlobal(rect().center()), Evenement->modifiers());
        contextMenuEvent(&demande);
        Evenement->accept();
        return;
    }
    const std::optional<int64_t> jour = JourDeTouche(Evenement->key(), Evenement->modifiers());
    if (!jour) {
        QWidget::keyPressEvent(Evenement);
        return;
    }
    Evenement->accept();
    if (*jour != JourHorsAnnee) emit JourChoisi(static_cast<IndiceJour>(*jour));
    MontreMarqueFocus(true);
}

// The picture does not depend on the focus, so unlike QWidget's own handlers
// these repaint nothing of the chart; the focus mark lies on the parent.
void ImageGraph::focusInEvent(QFocusEvent* Evenement) {
    // Back from the chart's menu the mark stays as it was before it opened.
    if (Evenement->reason() == Qt::PopupFocusReason) return;
    // The mark shows when the keyboard brought the focus, not after a click.
    MontreMarqueFocus(Evenement->reason() != Qt::MouseFocusReason);
}

void ImageGraph::focusOutEvent(QFocusEvent* Evenement) {
    // A menu opening over the chart does not take the chart's focus away.
    if (Evenement->reason() == Qt::PopupFocusReason) return;
    MontreMarqueFocus(false);
    // The description withheld while the chart had the focus is published
    // once the focus has reached its new place: a screen reader told of it
    // while the chart is still its focus would read it all as the user leaves.
    QMetaObject::invokeMethod(this, &ImageGraph::PublieDescription, Qt::QueuedConnection);
}

void ImageGraph::DecritAnnee(const QString& Texte) {
    description_ = Texte;
    if (!hasFocus()) PublieDescription();
}

void ImageGraph::PublieDescription() {
    QAccessibleEvent evenement(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&evenement);
}

QRect ImageGraph::CadreFocus() const {
    return geometry().adjusted(-3, -3, 3, 3);
}

void ImageGraph::MontreMarqueFocus(bool Visible) {
    if (Visible == marqueFocus_) return;
    marqueFocus_ = Visible;
    if (parentWidget() != nullptr) parentWidget()->update(CadreFocus());
}

// The parent paints nothing where the mark lies: the mark is drawn on its
// face as its paint event starts, and the parent's own painting follows.
bool ImageGraph::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Objet == parentWidget() && Evenement->type() == QEvent::Paint && marqueFocus_)
        PeintMarqueFocus();
    return QWidget::eventFilter(Objet, Evenement);
}

void ImageGraph::PeintMarqueFocus() {
    // A two-pixel ring in the highlight colour on the parent's face, one
    // pixel clear of the picture on every side.
    QPainter peintre(parentWidget());
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(parentWidget()->palette().color(QPalette::Highlight));
    const QRect dehors = CadreFocus();
    const QRect dedans = dehors.adjusted(2, 2, -2, -2);
    peintre.drawRect(QRect(dehors.left(), dehors.top(), dehors.width(), 2));
    peintre.drawRect(QRect(dehors.left(), dedans.bottom() + 1, dehors.width(), 2));
    peintre.drawRect(QRect(dehors.left(), dedans.top(), 2, dedans.height()));
    peintre.drawRect(QRect(dedans.right() + 1, dedans.top(), 2, dedans.height()));
}

}  // namespace solmarin
