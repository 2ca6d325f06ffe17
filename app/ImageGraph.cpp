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
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
}

QMenu* ImageGraph::Menu() {
    if (menu_ == nullptr) {
        menu_ = new QMenu(this);
        menu_->addAction(copieGraph_);
        menu_->addAction(copieResultats_);
    }
    return menu_;
}

void ImageGraph::MontreResultats(const QString& Texte) {
    resultats_ = Texte;
    copieResultats_->setEnabled(!resultats_.isEmpty());
}

void ImageGraph::CopieGraph() {
    // Before any drawing this is the blank bitmap, as the screen shows it.
    QGuiApplication::clipboard()->setImage(std::as_const(Canevas()).Image());
}

void ImageGraph::CopieResultats() const {
    if (!resultats_.isEmpty()) QGuiApplication::clipboard()->setText(resultats_);
}

void ImageGraph::contextMenuEvent(QContextMenuEvent* Evenement) {
    Evenement->accept();
    // The Menu key may come twice on X11: as a key, and as the menu request
    // the platform makes of it.
    QMenu* menu = Menu();
    if (menu->isVisible()) return;
    if (Evenement->reason() == QContextMenuEvent::Mouse) {
        menu->popup(Evenement->globalPos());
        return;
    }
    // From the keyboard the menu opens on the picture, not where the pointer
    // is, with its first item selected: a screen reader speaks it at once.
    menu->popup(mapToGlobal(rect().center()));
    menu->setActiveAction(copieGraph_);
}

Toile& ImageGraph::Canevas() {
    if (!toile_) {
        toile_.emplace();
        toile_->SuitChangements([this](const QRect& Pixels) { ChangementDeToile(Pixels); });
    }
    return *toile_;
}

namespace {

// Rectangles of changed pixels kept apart; more become the one around them.
constexpr size_t ChangesDistincts = 16;

}  // namespace

void ImageGraph::ChangementDeToile(const QRect& Pixels) {
    // A drawing inside pixels already changed adds nothing to show: a plot's
    // lines lie inside the area it has just filled.
    for (const QRect& change : changes_)
        if (change.contains(Pixels)) return;
    std::erase_if(changes_, [&Pixels](const QRect& Change) { return Pixels.contains(Change); });
    if (changes_.size() < ChangesDistincts) {
        changes_.push_back(Pixels);
    } else {
        QRect autour = Pixels;
        for (const QRect& change : changes_)
            autour |= change;
        changes_.assign(1, autour);
    }
    update(ZoneDeMiseAJour(Pixels));
}

QRect ImageGraph::ZoneDeMiseAJour(const QRect& Pixels) const {
    // The chart's pixels are the widget's points; past the widget is clipped away.
    const int d = DebordDesMisesAJour(EchelleDeLaFenetre(*this), devicePixelRatioF());
    return Pixels.adjusted(-d, -d, d, d) & rect();
}

QRegion ImageGraph::ZoneARepeindre() const {
    QRegion zone;
    for (const QRect& change : changes_)
        zone += ZoneDeMiseAJour(change);
    return zone;
}

const QImage& ImageGraph::EcranAJour(const QTransform& VersEcran) {
    FaitLaGrille(VersEcran);
    if (!memeImage_)
        for (const QRect& change : changes_)
            CopieSurEcran(change);
    changes_.clear();
    return memeImage_ ? std::as_const(*toile_).Image() : ecran_;
}

void ImageGraph::FaitLaGrille(const QTransform& VersEcran) {
    Canevas();
    const double peintreX = VersEcran.m11();
    const double peintreY = VersEcran.m22();
    // The chart's place on the painted surface, in points: a widget lies on
    // whole points of its window.
    const QPoint origine(static_cast<int>(std::lround(VersEcran.dx() / peintreX)),
                         static_cast<int>(std::lround(VersEcran.dy() / peintreY)));
    if (grilleFaite_ && peintreX == echelleX_ && peintreY == echelleY_ && origine == origine_)
        return;
    grilleFaite_ = true;
    // Another screen, scale or place: the grid is asked of Qt again, and
    // every device pixel is filled anew. It is laid out at the scale the
    // pointer picks at too (EchelleDuGraph).
    echelleX_ = peintreX;
    echelleY_ = peintreY;
    origine_ = origine;
    const double fenetre = EchelleDeLaFenetre(*this);
    const double echelleX = EchelleDuGraph(peintreX, fenetre);
    const double echelleY = EchelleDuGraph(peintreY, fenetre);
    bordsX_ = BordsDesPoints(origine.x(), Geometrie::Largeur, echelleX);
    bordsY_ = BordsDesPoints(origine.y(), Geometrie::Hauteur, echelleY);
    coinEcran_ = QPoint(PremierPixelDuPoint(origine.x(), echelleX),
                        PremierPixelDuPoint(origine.y(), echelleY));
    // One device pixel a chart pixel: the bitmap is shown as it is.
    const QSize taille(bordsX_.back(), bordsY_.back());
    memeImage_ = taille == QSize(Geometrie::Largeur, Geometrie::Hauteur);
    if (memeImage_)
        ecran_ = QImage();
    else if (ecran_.size() != taille)
        ecran_ = QImage(taille, QImage::Format_RGB32);
    changes_.assign(1, QRect(0, 0, Geometrie::Largeur, Geometrie::Hauteur));
}

namespace {

// Whether the Nombre pixels of Ligne from i are all of colour Couleur, a
// vector of four at a time where the processor has SSE2.
template <size_t Nombre>
bool TousDeLaCouleur(const QRgb* Ligne, size_t i, QRgb Couleur) {
#if defined(__SSE2__)
    static_assert(Nombre % 4 == 0);
    const __m128i couleur = _mm_set1_epi32(static_cast<int>(Couleur));
    __m128i egaux = _mm_set1_epi32(-1);
    for (size_t k = 0; k < Nombre; k += 4) {
        const __m128i quatre = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Ligne + i + k));
        egaux = _mm_and_si128(egaux, _mm_cmpeq_epi32(quatre, couleur));
    }
    return _mm_movemask_epi8(egaux) == 0xFFFF;
#else
    QRgb ecart = 0;
    for (size_t k = 0; k < Nombre; ++k)
        ecart |= Ligne[i + k] ^ Couleur;
    return ecart == 0;
#endif
}

// The end of the run of pixels of Ligne's colour at Debut, at most Fin:
// sixteen pixels compared at a time, then four, then one.
size_t FinDeLaSuite(const QRgb* Ligne, size_t Debut, size_t Fin) {
    const QRgb couleur = Ligne[Debut];
    size_t i = Debut + 1;
    while (i + 16 <= Fin && TousDeLaCouleur<16>(Ligne, i, couleur))
        i += 16;
    while (i + 4 <= Fin && TousDeLaCouleur<4>(Ligne, i, couleur))
        i += 4;
    while (i < Fin && Ligne[i] == couleur)
        ++i;
    return i;
}

// Fills Debut .. Fin with Couleur. A long run goes to the C library's fill
// of 32-bit words, which writes a whole cache line at a time where the
// processor can; a short one is not worth the call.
void Remplit(QRgb* Debut, QRgb* Fin, QRgb Couleur) {
    static_assert(sizeof(wchar_t) == sizeof(QRgb));
    constexpr std::ptrdiff_t Longue = 32;
    if (Fin - Debut >= Longue)
        std::wmemset(reinterpret_cast<wchar_t*>(Debut), static_cast<wchar_t>(Couleur),
                     static_cast<size_t>(Fin - Debut));
    else
        std::fill(Debut, Fin, Couleur);
}

}  // namespace

void ImageGraph::CopieSurEcran(const QRect& Pixels) {
    // Every device pixel shows the chart pixel whose point owns it on the
    // window's grid, the rule by which the pointer picks a column too: each
    // chart pixel is a sharp block of whole device pixels, with no blending.
    // The first device row of a chart row is filled run by run of chart
    // pixels of one colour (a plot's row has a few), the others copy it.
    const QImage& source = std::as_const(*toile_).Image();
    const auto debut = static_cast<size_t>(Pixels.left());
    const auto fin = static_cast<size_t>(Pixels.right()) + 1;
    const auto gauche = static_cast<size_t>(bordsX_[debut]);
    const auto droite = static_cast<size_t>(bordsX_[fin]);
    const size_t octets = (droite - gauche) * sizeof(QRgb);
    const qsizetype pas = ecran_.bytesPerLine();
    uchar* const pixels = ecran_.bits();
    for (int y = Pixels.top(); y <= Pixels.bottom(); ++y) {
        const int haut = bordsY_[static_cast<size_t>(y)];
        const int bas = bordsY_[static_cast<size_t>(y) + 1];
        if (haut == bas) continue;
        const auto* ligneSource = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* premiere = reinterpret_cast<QRgb*>(pixels + haut * pas);
        for (size_t x = debut; x < fin;) {
            const size_t apres = FinDeLaSuite(ligneSource, x, fin);
            Remplit(premiere + bordsX_[x], premiere + bordsX_[apres], ligneSource[x]);
            x = apres;
        }
        for (int ligne = haut + 1; ligne < bas; ++ligne)
            std::memcpy(pixels + ligne * pas + gauche * sizeof(QRgb), premiere + gauche, octets);
    }
}

void ImageGraph::paintEvent(QPaintEvent* Evenement) {
    if (!toile_) return;
    QPainter peintre(this);
    const QTransform versEcran = peintre.deviceTransform();
    FaitLaGrille(versEcran);
    // Drawn in device coordinates, one image pixel to one device pixel, each
    // rectangle of the region on its own: a move's two columns are far apart.
    peintre.setWorldTransform(versEcran.inverted());
    const QImage& ecran = memeImage_ ? std::as_const(*toile_).Image() : ecran_;
    const QRect graph(0, 0, Geometrie::Largeur, Geometrie::Hauteur);
    const auto peint = [&](const QRect& Points) {
        if (Points.isEmpty()) return;
        const QRect pixels(QPoint(bordsX_[static_cast<size_t>(Points.left())],
                                  bordsY_[static_cast<size_t>(Points.top())]),
                           QPoint(bordsX_[static_cast<size_t>(Points.right()) + 1] - 1,
                                  bordsY_[static_cast<size_t>(Points.bottom()) + 1] - 1));
        if (pixels.isEmpty()) return;
        peintre.setClipRect(pixels.translated(coinEcran_));
        peintre.drawImage(coinEcran_ + pixels.topLeft(), ecran, pixels);
    };
    // The device pixels are brought up to date and copied band by band of
    // chart rows, so that each band is copied while it is still in the
    // processor's cache: a whole chart's device pixels, the bitmap and the
    // painted surface together do not fit there. A rectangle of less than a
    // band, as a move's columns, is copied in one piece once all are ready:
    // each copy costs a few microseconds of its own.
    // With nothing to bring up to date, as when a window uncovers the chart,
    // the copy is made in one piece too.
    const int lignes = memeImage_ || changes_.empty() ? Geometrie::Hauteur : RangeesParBande();
    const auto enBandes = [&](const QRect& Zone) {
        return Zone.width() * Zone.height() > lignes * Geometrie::Largeur;
    };
    for (int haut = 0; haut < Geometrie::Hauteur; haut += lignes) {
        const QRect bande(0, haut, Geometrie::Largeur, std::min(lignes, Geometrie::Hauteur - haut));
        if (!memeImage_)
            for (const QRect& change : changes_)
                if (const QRect rangees = change & bande; !rangees.isEmpty())
                    CopieSurEcran(rangees);
        for (const QRect& zone : Evenement->region())
            if (enBandes(zone)) peint(zone & graph & bande);
    }
    for (const QRect& zone : Evenement->region())
        if (!enBandes(zone)) peint(zone & graph);
    changes_.clear();
}

int ImageGraph::RangeesParBande() const {
    // About a quarter of a megabyte of device pixels a band: each copy costs
    // a few microseconds of its own, which a smaller band would pay too often.
    constexpr qsizetype Octets = qsizetype{256} * 1024;
    const qsizetype parRangee = ecran_.bytesPerLine() * ecran_.height() / Geometrie::Hauteur + 1;
    return static_cast<int>(std::clamp<qsizetype>(Octets / parRangee, 1, Geometrie::Hauteur));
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
