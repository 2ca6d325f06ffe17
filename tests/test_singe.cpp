// A monkey on the real window: a long seeded random run of user actions
// (texts typed and pasted into the fields, clicks on Calculer, slider moves by
// value, keyboard and mouse, drags on and off the chart with every set of
// buttons and modifiers, message boxes answered), with the window's
// invariants checked after every action and after every calculation.
// A failure names the seed, the action and the last actions; to replay a run:
//   SOLMARIN_SINGE_SEED=<seed> SOLMARIN_SINGE_ACTIONS=<count> tests/test_singe
//
// Reading guide, in the order of the file:
// - Settings (kGraineParDefaut...): the default seed and length, how often a
//   fresh window opens, at which actions the real message box and the 1 MB
//   text come.
// - Small helpers: Environnement (the two variables above), Cite, Point,
//   Touches and NomBouton (how the journal writes texts, points, modifiers and
//   buttons), EstHeure and PositionAttendue (the expected shapes of a time
//   text and of the slider's place), FiltreMessagesQt.
// - Hasard: the seeded random source; every draw of the run goes through it,
//   so one seed is one run on any machine.
// - ReleveSinge: the harness's snapshot of the window (texts, edDJ's place,
//   the chart image, the state fields) with the count of messages;
//   Compteurs: what the run did.
// - class Singe, then its methods in four sections marked by "----" lines:
//   - the run: Lance (the loop: open a window every kActionsParFenetre
//     actions, one action, Verifie after each), OuvreFenetre, UneAction (the
//     table of action kinds and their odds);
//   - texts: the texts typed into the fields, from plausible latitudes and
//     dates to control characters and arbitrary bytes;
//   - actions: typing, pasting, editing keys, clicks, the slider by value,
//     keyboard and mouse, drags on the chart (GlisseGraph), the 1 MB text,
//     the real modal box (BoiteReelle);
//   - checks: ApresCalcul runs once each calculation has ended and calls
//     VerifieSucces or VerifieEchec (what a calculation must change, and what
//     a refused one must leave alone); Verifie runs after every action and
//     calls VerifieAffichage (result fields against the state) and
//     VerifieImage (the chart pixel by pixel: the frame as start-up drew it,
//     only the plot's three colours in the plot area, red only over the
//     marked day's part of its column).
// - The one TEST: runs the monkey, prints a summary line, and fails if a long
//   run never reached one of the paths (calculations, each message, drags).
// A broken invariant is recorded by Note (the first one only) and ends the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/ImageGraph.h"
#include "app/TForm1.h"
#include "chart/Annee.h"
#include "solar/Calendrier.h"
#include "solar/DateTexte.h"
#include "solar/Latitude.h"
#include "solar/LitEntier.h"
#include "tests/FenetreEnTest.h"
#include "tests/TextesAttendus.h"

namespace solmarin {
namespace {

using namespace attendu;
const QString kJourPermanent = QStringLiteral("Jour permanent");
const QString kNuitPermanente = QStringLiteral("Nuit permanente");

constexpr uint64_t kGraineParDefaut = 20240621;
constexpr int kActionsParDefaut = 10000;
// A fresh window now and then, so that the start-up states (no plot yet,
// the first drag, the first result) come back several times in a run.
constexpr int kActionsParFenetre = 2500;
// Within each window: the real modal box at these actions, a 1 MB text at that one.
constexpr int kBoitesReelles[] = {300, 1500};
constexpr int kTexteGeant = 700;
constexpr int kTailleJournal = 16;

// A whole number from the environment, or Defaut when the variable is unset.
uint64_t Environnement(const char* Nom, uint64_t Defaut) {
    const char* valeur = std::getenv(Nom);
    if (valeur == nullptr || *valeur == '\0') return Defaut;
    char* fin = nullptr;
    const unsigned long long v = std::strtoull(valeur, &fin, 0);
    if (*fin != '\0') {
        ADD_FAILURE() << Nom << " is not a whole number: " << valeur;
        return Defaut;
    }
    return v;
}

// A text as the journal shows it: quoted, with control and non-ASCII
// characters as \u escapes, cut after 40 characters.
std::string Cite(const QString& Texte) {
    std::string s = "\"";
    const qsizetype n = std::min<qsizetype>(Texte.size(), 40);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Texte[i].unicode();
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            s += static_cast<char>(c);
        } else {
            char echappe[8];
            std::snprintf(echappe, sizeof echappe, "\\u%04X", static_cast<unsigned>(c));
            s += echappe;
        }
    }
    s += "\"";
    if (Texte.size() > n) s += "... (" + std::to_string(Texte.size()) + " characters)";
    return s;
}

std::string Point(QPoint P) {
    return "(" + std::to_string(P.x()) + "," + std::to_string(P.y()) + ")";
}

std::string Touches(Qt::KeyboardModifiers T) {
    std::string s;
    const std::pair<Qt::KeyboardModifier, const char*> noms[] = {{Qt::ShiftModifier, "Shift"},
                                                                 {Qt::ControlModifier, "Ctrl"},
                                                                 {Qt::AltModifier, "Alt"},
                                                                 {Qt::MetaModifier, "Meta"},
                                                                 {Qt::KeypadModifier, "Keypad"}};
    for (const auto& [touche, nom] : noms)
        if (T & touche) s += (s.empty() ? "" : "+") + std::string(nom);
    return s.empty() ? "no key" : s;
}

const char* NomBouton(Qt::MouseButton B) {
    return B == Qt::LeftButton ? "left" : B == Qt::RightButton ? "right" : "middle";
}

// "hh:nn:ss": hours 00 to 24 (24 only as 24:00:00), minutes and seconds 00 to 59.
bool EstHeure(const QString& T) {
    if (T.size() != 8 || T[2] != u':' || T[5] != u':') return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (T[i] < u'0' || T[i] > u'9') return false;
    const auto nombre = [&](int i) {
        return (T[i].unicode() - '0') * 10 + (T[i + 1].unicode() - '0');
    };
    const int h = nombre(0), m = nombre(3), s = nombre(6);
    return h <= 24 && m <= 59 && s <= 59 && (h < 24 || (m == 0 && s == 0));
}

// The slider's place for a whole number of degrees: twice the number, held
// to the slider's ends, with no overflow for any 32-bit number.
int PositionAttendue(int32_t Degres) {
    return static_cast<int>(std::clamp<int64_t>(2 * static_cast<int64_t>(Degres), -180, 180));
}

// Passes Qt's messages on, except QTest's warning for each mouse event off
// the window: drags far outside the window are the point here.
QtMessageHandler gMessagesPrecedents = nullptr;
void FiltreMessagesQt(QtMsgType Type, const QMessageLogContext& Contexte, const QString& Texte) {
    if (Texte.startsWith(QStringLiteral("Mouse event at "))) return;
    if (gMessagesPrecedents) gMessagesPrecedents(Type, Contexte, Texte);
}

// The run's random source. Draws use only the engine's raw output, whose
// sequence the standard fixes, so a seed replays the same run anywhere.
class Hasard {
  public:
    explicit Hasard(uint64_t Graine) : moteur_(Graine) {}

    // A whole number in Min..Max, both included.
    int64_t Entre(int64_t Min, int64_t Max) {
        return Min + static_cast<int64_t>(moteur_() % static_cast<uint64_t>(Max - Min + 1));
    }
    // An index into a container of Taille elements (Taille > 0). Container
    // sizes here are small, so the size converts to the draw's signed range.
    int64_t Indice(size_t Taille) { return Entre(0, static_cast<int64_t>(Taille) - 1); }
    // True once in Sur draws.
    bool UnSur(int Sur) { return Entre(0, Sur - 1) == 0; }
    template <class T, size_t N>
    const T& Parmi(const T (&Choix)[N]) {
        return Choix[Entre(0, N - 1)];
    }

  private:
    std::mt19937_64 moteur_;
};

// What the window shows at one moment, and how many messages it had given,
// to tell what a calculation changed.
struct ReleveSinge : Instantane {
    int Messages = 0;
};

// Counts for the summary line and for the check that the run reached every path.
struct Compteurs {
    int Calculs = 0;
    int Format = 0, HorsLimites = 0, DateErronee = 0;
    int BoitesReelles = 0;
    int Glisses = 0, Selections = 0;
    int CurseurSouris = 0;
};

class Singe {
  public:
    explicit Singe(uint64_t Graine) : graine_(Graine), hasard_(Graine) {}
    ~Singe() { FermeFenetre(); }

    // Runs the actions; returns an empty text, or the first broken invariant
    // with the seed, the action and the journal of the last actions.
    std::string Lance(int Actions);

    const Compteurs& Comptes() const { return comptes_; }

  private:
    TForm1& f() { return *f_; }
    const QImage& Image() { return f_->Graph->Canevas().Image(); }

    void OuvreFenetre();
    void FermeFenetre();
    void UneAction();
    void Note(const std::string& Panne) {
        if (panne_.empty()) panne_ = Panne;
    }
    void Journal(const std::string& Texte) {
        journal_.push_back("#" + std::to_string(action_) + " " + Texte);
        if (journal_.size() > kTailleJournal) journal_.pop_front();
    }

    // Texts.
    QString TexteLatitude();
    QString TexteDate();
    QString TexteQuelconque();
    QString TexteDeControle(QString Base);
    QString Octets(int Nombre);
    QString DegresDecimaux(int DegresMax);
    QString DateValide();

    // Actions.
    void Saisit(QLineEdit* Edit, const char* Nom, const QString& Texte);
    void Colle(QLineEdit* Edit, const QString& Texte, bool ToutRemplacer);
    void Tape(QLineEdit* Edit, const QString& Texte);
    void Retouche(QLineEdit* Edit);
    void Clique();
    void CurseurValeur();
    void CurseurClavier();
    void CurseurSouris();
    void GlisseGraph();
    void TexteGeant();
    void BoiteReelle();
    void Souris(QTest::MouseAction Action, Qt::MouseButton Bouton, Qt::KeyboardModifiers Mods,
                QWidget* Widget, QPoint Position);
    Qt::KeyboardModifiers TouchesAuHasard();
    int Coordonnee(int Taille, std::initializer_list<int> Bords);

    // Checks.
    void Message(const QString& Texte);
    void ApresCalcul();
    void VerifieSucces();
    void VerifieEchec(const QString& Message);
    void Verifie();
    void VerifieAffichage();
    void VerifieImage();
    ReleveSinge Mesure();

    uint64_t graine_;
    Hasard hasard_;
    std::unique_ptr<TForm1> f_;
    QImage cadre_;       // the chart as start-up left it
    ReleveSinge avant_;  // the window before the running calculation
    int messages_ = 0;
    QString dernierMessage_;
    int calculsFenetre_ = 0;                     // successful calculations in this window
    std::optional<QString> texteUtilisateurDJ_;  // what the user last put into edDJ
    Compteurs comptes_;
    int action_ = 0;
    std::deque<std::string> journal_;
    std::string panne_;
};

// ---------------------------------------------------------------- the run

std::string Singe::Lance(int Actions) {
    gMessagesPrecedents = qInstallMessageHandler(FiltreMessagesQt);
    for (action_ = 0; action_ < Actions && panne_.empty(); ++action_) {
        const int rang = action_ % kActionsParFenetre;
        if (rang == 0) OuvreFenetre();
        if (std::find(std::begin(kBoitesReelles), std::end(kBoitesReelles), rang) !=
            std::end(kBoitesReelles))
            BoiteReelle();
        else if (rang == kTexteGeant)
            TexteGeant();
        else
            UneAction();
        // Paint now and then, as the event loop would between actions.
        if (action_ % 10 == 0) QCoreApplication::processEvents();
        Verifie();
    }
    qInstallMessageHandler(gMessagesPrecedents);
    if (panne_.empty()) return {};

    std::string rapport = "seed " + std::to_string(graine_) + ", action " +
                          std::to_string(action_ - 1) + ": " + panne_ + "\nlast actions:\n";
    for (const std::string& ligne : journal_)
        rapport += "  " + ligne + "\n";
    rapport += "replay: SOLMARIN_SINGE_SEED=" + std::to_string(graine_) +
               " SOLMARIN_SINGE_ACTIONS=" + std::to_string(action_) + " tests/test_singe";
    return rapport;
}

// Not the shared fixture: the monkey opens a fresh window every
// kActionsParFenetre actions and hooks its checks in before it shows.
void Singe::OuvreFenetre() {
    FermeFenetre();
    f_ = std::make_unique<TForm1>();
    f().RemplaceBoiteMessage([this](const QString& Texte) { Message(Texte); });
    // Connected after the window's own handlers, so these run once each
    // calculation has ended, whether from the button or from the slider.
    QObject::connect(f().Calculer, &QPushButton::clicked, f_.get(), [this] { ApresCalcul(); });
    QObject::connect(f().CurLat, &QSlider::valueChanged, f_.get(), [this] { ApresCalcul(); });
    if (!Montre(f())) Note("the window was never shown");
    QCoreApplication::processEvents();
    cadre_ = Image().copy();
    calculsFenetre_ = 0;
    texteUtilisateurDJ_.reset();
    avant_ = Mesure();
    Journal("new window");
}

void Singe::FermeFenetre() {
    if (!f_) return;
    f().close();
    f_.reset();
}

void Singe::UneAction() {
    avant_ = Mesure();
    const int64_t tirage = hasard_.Entre(0, 99);
    if (tirage < 22)
        Saisit(f().edLat, "edLat", TexteLatitude());
    else if (tirage < 34)
        Saisit(f().edDat, "edDat", TexteDate());
    else if (tirage < 38)
        Saisit(f().edDJ, "edDJ", hasard_.UnSur(2) ? TexteQuelconque() : TexteLatitude());
    else if (tirage < 42)
        Retouche(hasard_.UnSur(2) ? f().edLat : f().edDat);
    else if (tirage < 62)
        Clique();
    else if (tirage < 66)
        CurseurValeur();
    else if (tirage < 74)
        CurseurClavier();
    else if (tirage < 78)
        CurseurSouris();
    else
        GlisseGraph();
}

// ---------------------------------------------------------------- texts

// Decimal degrees with up to six decimals, within ±DegresMax (a few land
// just beyond it when the whole part is DegresMax).
QString Singe::DegresDecimaux(int DegresMax) {
    QString t = hasard_.UnSur(2) ? QStringLiteral("-") : QString();
    t += QString::number(hasard_.Entre(0, DegresMax));
    const int decimales = static_cast<int>(hasard_.Entre(0, 6));
    if (decimales > 0 || hasard_.UnSur(8)) t += u'.';
    for (int i = 0; i < decimales; ++i)
        t += QChar(u'0' + static_cast<char16_t>(hasard_.Entre(0, 9)));
    return t;
}

QString Singe::Octets(int Nombre) {
    QByteArray octets;
    for (int i = 0; i < Nombre; ++i)
        octets += static_cast<char>(hasard_.Entre(0, 255));
    // Invalid UTF-8 becomes replacement characters; Latin-1 keeps every byte.
    return hasard_.UnSur(2) ? QString::fromUtf8(octets) : QString::fromLatin1(octets);
}

// Base with control and odd characters slipped in, at the ends or inside.
QString Singe::TexteDeControle(QString Base) {
    static constexpr char16_t kBizarres[] = {0x00, 0x01, 0x08, 0x09,   0x0A,   0x0D,   0x1B,  0x1F,
                                             0x7F, 0x85, 0xA0, 0x2028, 0xFEFF, 0xD800, 0xDC00};
    const int n = static_cast<int>(hasard_.Entre(1, 3));
    for (int i = 0; i < n; ++i) {
        const qsizetype ou = hasard_.Entre(0, Base.size());
        Base.insert(ou, QChar(hasard_.Parmi(kBizarres)));
    }
    return Base;
}

QString Singe::TexteQuelconque() {
    static const QString kAlphabet = QStringLiteral("0123456789+-.,eE$xX%&/ \t:°aé");
    QString t;
    const int n = static_cast<int>(hasard_.Entre(0, 24));
    for (int i = 0; i < n; ++i)
        t += kAlphabet[hasard_.Entre(0, kAlphabet.size() - 1)];
    return t;
}

QString Singe::TexteLatitude() {
    static const char* const kExposants[] = {"1e4932",
                                             "-1e4932",
                                             "1e4933",
                                             "1e-99999",
                                             "-1e-99999",
                                             "1e-4951",
                                             "9e99999999999999999999",
                                             "1.18973149535723176502e+4932",
                                             "4.55e1",
                                             "0.9e2",
                                             "9.0000001e1",
                                             "-9e1",
                                             "1E+1",
                                             "1e",
                                             "e5",
                                             "1e+",
                                             "1.5e-0"};
    static const char* const kSignesEtPoints[] = {
        "+",     "-",     ".", "-.", "+.5",   "-.5",   "5.",  "+-5", "--5", "++5",
        "4.5.5", "45..5", ",", ".,", "4,5.5", "4.5,5", "0,5", "-0",  "+0"};
    // Other bases, and whole numbers at the ends of 32 bits, whose double overflows.
    static const char* const kEntiersRares[] = {
        "1500000000", "-1500000000", "3000000000", "2147483647", "-2147483648", "-2147483649",
        "$2D",        "$2d",         "x2D",        "X2d",        "0x2D",        "0X2D",
        "%101101",    "&55",         "-$2D",       "+$B4",       "$FFFFFFFF",   "$80000000",
        "$",          "0x",          "%2",         "&9",         "$-2D"};
    switch (hasard_.Entre(0, 13)) {
        case 0:
            return {};
        case 1:
            return DegresDecimaux(90);
        case 2:  // now and then beyond ±90
            return DegresDecimaux(hasard_.UnSur(3) ? 400 : 90);
        case 3: {  // polar latitudes, both sides of ±90
            static const char* const kPolaires[] = {"90",   "-90",        "89.9999",     "-89.9999",
                                                    "90.0", "90.0000001", "-90.0000001", "89.99942",
                                                    "66.5", "-66.56"};
            if (hasard_.UnSur(2)) return QString::fromLatin1(hasard_.Parmi(kPolaires));
            return (hasard_.UnSur(2) ? QStringLiteral("-") : QString()) +
                   QString::number(66.5 + static_cast<double>(hasard_.Entre(0, 23500)) / 1000.0,
                                   'f', 3);
        }
        case 4:
        case 5: {  // whole numbers: they move the slider, sometimes beyond its ends
            const int n = static_cast<int>(hasard_.Entre(-200, 200));
            static const char* const kAvants[] = {"", "", "", "+", "0", "00", " ", "\t", "  "};
            return QString::fromLatin1(hasard_.Parmi(kAvants)) + QString::number(n);
        }
        case 6:
            return QString::fromLatin1(hasard_.Parmi(kEntiersRares));
        case 7:
            return QString::fromLatin1(hasard_.Parmi(kExposants));
        case 8:
            return QString::fromLatin1(hasard_.Parmi(kSignesEtPoints));
        case 9: {  // the decimal comma, alone or mixed with points
            QString t = DegresDecimaux(90);
            if (!t.contains(u'.')) t += QStringLiteral(".5");
            if (hasard_.UnSur(2)) return t.replace(u'.', u',');
            return t.insert(hasard_.Entre(0, t.size()), u',');
        }
        case 10:
            return TexteDeControle(DegresDecimaux(90));
        case 11:
            return hasard_.UnSur(2) ? Octets(static_cast<int>(hasard_.Entre(1, 12)))
                                    : DegresDecimaux(90) + Octets(2);
        case 12: {  // around the 255-character limit of the readers
            const int longueur = static_cast<int>(hasard_.Entre(250, 260));
            QString t = QStringLiteral("45.5");
            if (hasard_.UnSur(2)) return t.prepend(QString(longueur - 4, u'0'));
            return t.prepend(QString(longueur - 4, u' '));
        }
        default:
            return TexteQuelconque();
    }
}

QString Singe::DateValide() {
    static constexpr int kAnnees[] = {1,    2,    4,    99,   100,  400,  1582, 1600,
                                      1899, 1900, 2000, 2023, 2024, 9998, 9999};
    const int an =
        static_cast<int>(hasard_.UnSur(2) ? hasard_.Parmi(kAnnees) : hasard_.Entre(1, 9999));
    const int mois = static_cast<int>(hasard_.Entre(1, 12));
    const int jour = static_cast<int>(hasard_.Entre(1, JoursDuMois(an, mois)));
    // The year as the window writes it (no leading zeros) or on four digits.
    return QStringLiteral("%1/%2/%3")
        .arg(jour, 2, 10, QLatin1Char('0'))
        .arg(mois, 2, 10, QLatin1Char('0'))
        .arg(an, hasard_.UnSur(2) ? 4 : 0, 10, QLatin1Char('0'));
}

QString Singe::TexteDate() {
    static const char* const kFausses[] = {
        "31/02/2011", "29/02/2023",  "29/02/1900", "00/01/2024",  "32/01/2024", "01/00/2024",
        "01/13/2024", "01/01/0000",  "01/01/0",    "31/12/10000", "01/01/-1",   "1/1/2024",
        " 1/01/2024", "01/01/ 2024", "$1/01/2024", "+1/01/2024",  "01-01-2024", "01/01/",
        "//",         "0x1/01/2024", "99/99/9999", "29/02/2000",  "29/02/0004", "01/01/0001"};
    switch (hasard_.Entre(0, 9)) {
        case 0:
            return {};
        case 1:
        case 2:
        case 3:
        case 4:
            return DateValide();
        case 5:
        case 6:
            return QString::fromLatin1(hasard_.Parmi(kFausses));
        case 7:
            return TexteDeControle(DateValide());
        case 8:
            return hasard_.UnSur(2) ? Octets(static_cast<int>(hasard_.Entre(1, 12)))
                                    : DateValide() + Octets(1);
        default:
            return TexteQuelconque();
    }
}

// ---------------------------------------------------------------- actions

// Puts Texte into Edit one way or another: set whole, pasted over the whole
// text or at the cursor, or typed key by key after clearing the field.
void Singe::Saisit(QLineEdit* Edit, const char* Nom, const QString& Texte) {
    const int64_t facon = hasard_.Entre(0, 9);
    std::string comment;
    if (facon < 3) {
        comment = "set";
        Edit->setText(Texte);
    } else if (facon < 5 || Texte.size() > 32) {
        const bool tout = hasard_.Entre(0, 3) != 0;
        comment = tout ? "paste over" : "paste into";
        Colle(Edit, Texte, tout);
    } else {
        comment = "type";
        Tape(Edit, Texte);
    }
    if (Edit == f().edDJ) texteUtilisateurDJ_ = Edit->text();
    Journal(std::string(Nom) + " " + comment + " " + Cite(Texte) + " -> " + Cite(Edit->text()));
    // A whole number set into edLat puts the slider at its place, even when
    // the slider's own text has replaced it since.
    int32_t degres = 0;
    if (Edit == f().edLat && facon < 3 && LitEntier(Texte.toStdString(), degres) &&
        f().CurLat->value() != PositionAttendue(degres))
        Note("edLat set to the whole number " + std::to_string(degres) + " left the slider at " +
             std::to_string(f().CurLat->value()));
}

void Singe::Colle(QLineEdit* Edit, const QString& Texte, bool ToutRemplacer) {
    QGuiApplication::clipboard()->setText(Texte);
    Edit->setFocus();
    if (ToutRemplacer)
        Edit->selectAll();
    else
        Edit->setCursorPosition(static_cast<int>(hasard_.Entre(0, Edit->text().size())));
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
}

void Singe::Tape(QLineEdit* Edit, const QString& Texte) {
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Backspace);
    for (const QChar c : Texte) {
        // Printable ASCII and Backspace, Tab, Return and Escape go through
        // their keys; anything else arrives as the text of a key the keyboard
        // has no name for.
        const char16_t u = c.unicode();
        if ((u >= 0x20 && u < 0x7F) || u == '\b' || u == '\t' || u == '\r' || u == 0x1B)
            QTest::keyClick(Edit, static_cast<char>(u));
        else
            QTest::sendKeyEvent(QTest::Click, Edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Editing keys at a random place of the field: erase, cut, undo, redo.
void Singe::Retouche(QLineEdit* Edit) {
    struct Touche {
        Qt::Key Code;
        Qt::KeyboardModifiers Mods;
        const char* Nom;
    };
    static const Touche kTouches[] = {
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_Delete, Qt::NoModifier, "Delete"},
        {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
        {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
    };
    Edit->setFocus();
    Edit->setCursorPosition(static_cast<int>(hasard_.Entre(0, Edit->text().size())));
    std::string comment = Edit == f().edLat ? "edLat keys" : "edDat keys";
    const int n = static_cast<int>(hasard_.Entre(1, 4));
    for (int i = 0; i < n; ++i) {
        const Touche& t = hasard_.Parmi(kTouches);
        QTest::keyClick(Edit, t.Code, t.Mods);
        comment += std::string(" ") + t.Nom;
    }
    Journal(comment + " -> " + Cite(Edit->text()));
}

void Singe::Clique() {
    Journal("click Calculer with edLat " + Cite(f().edLat->text()) + ", edDat " +
            Cite(f().edDat->text()));
    QTest::mouseClick(f().Calculer, Qt::LeftButton);
}

void Singe::CurseurValeur() {
    const int actuelle = f().CurLat->value();
    int v;
    switch (hasard_.Entre(0, 3)) {
        case 0:
            v = actuelle;
            break;
        case 1:
            v = actuelle + (hasard_.UnSur(2) ? 1 : -1);
            break;
        default:
            v = static_cast<int>(hasard_.Entre(-200, 200));
    }
    Journal("slider setValue " + std::to_string(v) + " (was " + std::to_string(actuelle) + ")");
    f().CurLat->setValue(v);
}

void Singe::CurseurClavier() {
    static constexpr std::pair<Qt::Key, const char*> kTouches[] = {
        {Qt::Key_Up, "Up"},         {Qt::Key_Down, "Down"},
        {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"},
        {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"},
        {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"}};
    std::string comment = "slider keys";
    const int n = static_cast<int>(hasard_.Entre(1, 3));
    for (int i = 0; i < n; ++i) {
        const auto& [touche, nom] = hasard_.Parmi(kTouches);
        comment += std::string(" ") + nom;
        QTest::keyClick(f().CurLat, touche);
    }
    Journal(comment + " -> " + std::to_string(f().CurLat->value()));
}

// Sends a mouse event through the window, as the window system does: Qt
// routes it to the widget under the pointer or, while a button is held, to
// the widget that got the press, wherever the pointer is.
void Singe::Souris(QTest::MouseAction Action, Qt::MouseButton Bouton, Qt::KeyboardModifiers Mods,
                   QWidget* Widget, QPoint Position) {
    QPoint p = Widget->mapTo(f_.get(), Position);
    if (p.isNull()) p = QPoint(1, 0);  // QTest takes (0, 0) for the middle of the window
    QTest::mouseEvent(Action, f().windowHandle(), Bouton, Mods, p);
}

Qt::KeyboardModifiers Singe::TouchesAuHasard() {
    static constexpr Qt::KeyboardModifier kTouches[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                                        Qt::AltModifier, Qt::MetaModifier,
                                                        Qt::KeypadModifier};
    Qt::KeyboardModifiers t;
    for (Qt::KeyboardModifier k : kTouches)
        if (hasard_.UnSur(3)) t |= k;
    return t;
}

// A coordinate inside 0..Taille-1, at one of the Bords, or far outside.
int Singe::Coordonnee(int Taille, std::initializer_list<int> Bords) {
    static constexpr int kLoin[] = {-100000, -5000, -1000, -200, 1000, 5000, 100000};
    const int64_t tirage = hasard_.Entre(0, 19);
    if (tirage < 12) return static_cast<int>(hasard_.Entre(0, Taille - 1));
    if (tirage < 17) return *(Bords.begin() + hasard_.Indice(Bords.size()));
    return hasard_.Parmi(kLoin);
}

void Singe::CurseurSouris() {
    QSlider* c = f().CurLat;
    const int longueur = c->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, c);
    // Where the handle stands: north (the maximum) at the top.
    const int yPoignee = QStyle::sliderPositionFromValue(c->minimum(), c->maximum(), c->value(),
                                                         c->height() - longueur, true) +
                         longueur / 2;
    // The slider's left half lies beyond the window's edge: press on the right half.
    const QPoint depart(
        static_cast<int>(hasard_.Entre(c->width() / 2, c->width() - 1)),
        hasard_.UnSur(4) ? static_cast<int>(hasard_.Entre(0, c->height() - 1)) : yPoignee);
    const Qt::MouseButton bouton = hasard_.UnSur(6) ? Qt::MiddleButton : Qt::LeftButton;
    const Qt::KeyboardModifiers mods = hasard_.UnSur(4) ? TouchesAuHasard() : Qt::NoModifier;
    std::string comment = std::string("slider drag ") + NomBouton(bouton) + " " + Touches(mods) +
                          " from " + Point(depart) + " through";
    const int avant = c->value();
    Souris(QTest::MousePress, bouton, mods, c, depart);
    QPoint p = depart;
    const int n = static_cast<int>(hasard_.Entre(1, 6));
    for (int i = 0; i < n; ++i) {
        p = depart + QPoint(static_cast<int>(hasard_.Entre(-10, 10)),
                            static_cast<int>(hasard_.Entre(-400, 400)));
        comment += " " + Point(p);
        Souris(QTest::MouseMove, Qt::NoButton, mods, c, p);
    }
    Souris(QTest::MouseRelease, bouton, mods, c, p);
    if (c->value() != avant) ++comptes_.CurseurSouris;
    Journal(comment + " -> " + std::to_string(c->value()));
}

// A drag on the chart: any set of buttons pressed one after another (or none:
// a plain move), any modifiers, the pointer inside, just outside and far
// outside the chart, the buttons released in any order.
void Singe::GlisseGraph() {
    static constexpr Qt::MouseButton kBoutons[] = {Qt::LeftButton, Qt::RightButton,
                                                   Qt::MiddleButton};
    std::vector<Qt::MouseButton> boutons;
    if (hasard_.Entre(0, 9) < 5) {
        boutons.push_back(Qt::LeftButton);  // the day selection itself, often
    } else {
        for (Qt::MouseButton b : kBoutons)
            if (hasard_.UnSur(2)) boutons.push_back(b);
        if (boutons.size() > 1 && hasard_.UnSur(2)) std::swap(boutons.front(), boutons.back());
    }
    Qt::KeyboardModifiers mods = hasard_.Entre(0, 9) < 6 ? Qt::NoModifier : TouchesAuHasard();

    ImageGraph* g = f().Graph;
    const int largeur = Geometrie::Largeur, hauteur = Geometrie::Hauteur;
    // Mostly on the chart; sometimes just beside it, where the press does not reach it.
    const QPoint depart =
        hasard_.Entre(0, 4) != 0
            ? QPoint(static_cast<int>(hasard_.Entre(0, largeur - 1)),
                     static_cast<int>(hasard_.Entre(0, hauteur - 1)))
            : QPoint(static_cast<int>(hasard_.Parmi({-3, -1, largeur, largeur + 2})),
                     static_cast<int>(hasard_.Entre(-3, hauteur + 2)));

    const QString dateAvant = f().edDat->text();
    std::string comment = "chart drag";
    for (Qt::MouseButton b : boutons)
        comment += std::string(" ") + NomBouton(b);
    if (boutons.empty()) comment += " no button";
    comment += ", " + Touches(mods) + ", from " + Point(depart) + " through";

    // The moves that pick a day: the press on the chart, the left button
    // alone, no Shift, Ctrl, Alt or Meta, the pointer's column 20..385, and a
    // year on the chart. What such a move does before the first plot, and
    // whether the keypad flag blocks it, are the window's choice: such a drag
    // is not judged.
    constexpr Qt::KeyboardModifiers kTenues =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const bool selectionPossible =
        g->rect().contains(depart) && boutons == std::vector{Qt::LeftButton};
    std::optional<int> colonneChoisie;
    bool jugeable = true;

    for (Qt::MouseButton b : boutons)
        Souris(QTest::MousePress, b, mods, g, depart);
    QPoint p = depart, precedent = depart;
    const int n = static_cast<int>(hasard_.Entre(1, 12));
    for (int i = 0; i < n; ++i) {
        if (hasard_.UnSur(8)) {
            mods = TouchesAuHasard();
            comment += " [" + Touches(mods) + "]";
        }
        p = QPoint(Coordonnee(largeur, {-1, 0, 18, 19, 20, 21, 383, 384, 385, 386, 387, 405}),
                   Coordonnee(hauteur, {-1, 0, 15, 16, 255, 256, 263, 264, 265}));
        comment += " " + Point(p);
        // A move to where the pointer already is is no move: Qt drops it.
        const bool bouge = p != precedent;
        precedent = p;
        Souris(QTest::MouseMove, Qt::NoButton, mods, g, p);
        if (bouge && selectionPossible && !(mods & kTenues) && p.x() >= Geometrie::GaucheTrace &&
            p.x() < Geometrie::GaucheTrace + JoursAnnee) {
            if ((mods & Qt::KeypadModifier) || calculsFenetre_ == 0) jugeable = false;
            colonneChoisie = p.x();
        }
    }
    const bool droitSurGraph =
        g->rect().contains(depart) &&
        std::find(boutons.begin(), boutons.end(), Qt::RightButton) != boutons.end();
    while (!boutons.empty()) {
        const size_t k = static_cast<size_t>(hasard_.Indice(boutons.size()));
        Souris(QTest::MouseRelease, boutons[k], mods, g, p);
        boutons.erase(boutons.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // The right button on the chart opens its menu, which takes the rest of
    // the drag; a user closes it with Escape before going on.
    if (g->Menu()->isVisible()) {
        if (!droitSurGraph) Note("the chart's menu opened with no right press on the chart");
        QTest::keyClick(g->Menu(), Qt::Key_Escape);
        comment += ", its menu closed with Escape";
    }
    ++comptes_.Glisses;
    const TForm1& w = f();
    Journal(comment + " -> JourSel " + std::to_string(w.JourSel) + ", edDat " +
            Cite(w.edDat->text()));
    if (!jugeable) return;

    if (colonneChoisie) {
        ++comptes_.Selections;
        const int32_t jour = *colonneChoisie - Geometrie::GaucheTrace;
        const QString date = QString::fromStdString(
            DateVersTexte(static_cast<double>(SerieDeDate(w.An, 1, 1) + jour)));
        if (w.JourSel != jour || w.edDat->text() != date)
            Note("the drag's last pick was column " + std::to_string(*colonneChoisie) + ", " +
                 Cite(date) + ", but JourSel is " + std::to_string(w.JourSel) + " and edDat " +
                 Cite(w.edDat->text()));
        return;
    }
    const ReleveSinge apres = Mesure();
    if (apres.JourSel != avant_.JourSel || w.edDat->text() != dateAvant || apres.LS != avant_.LS ||
        apres.ZS != avant_.ZS || apres.CS != avant_.CS || apres.DJ != avant_.DJ ||
        apres.Image != avant_.Image)
        Note("a drag that picks no day changed the selection, the results or the chart");
}

// A 1 MB text set or pasted into one of the three fields (the field keeps
// what its length limit lets in).
void Singe::TexteGeant() {
    avant_ = Mesure();
    constexpr int kTaille = 1 << 20;
    QString t;
    switch (hasard_.Entre(0, 3)) {
        case 0:
            t = QString(kTaille, u'9');
            break;
        case 1:
            t = QStringLiteral("4") + QString(kTaille - 1, u'0');
            break;
        case 2:
            t = QStringLiteral("45.") + QString(kTaille - 3, u'5');
            break;
        default:
            t.reserve(kTaille);
            for (int i = 0; i < kTaille; ++i)
                t += QChar(static_cast<char16_t>(hasard_.Entre(1, 0x2FF)));
    }
    QLineEdit* const champs[] = {f().edLat, f().edDat, f().edDJ};
    const char* const noms[] = {"edLat", "edDat", "edDJ"};
    const int64_t k = hasard_.Entre(0, 2);
    Saisit(champs[k], noms[k], t);
}

// One action with the real modal box, closed by a timer as a user would:
// its OK button, Return, Escape or the window's close button.
void Singe::BoiteReelle() {
    avant_ = Mesure();
    const int64_t cas = hasard_.Entre(0, 3);
    const int64_t reponse = hasard_.Entre(0, 3);
    static const char* const kNonNombres[] = {"abc", "45,5", "", "1e", "--5", "1e4932"};
    static const char* const kFaussesDates[] = {"31/02/2011", "29/02/2023", "", "aa/bb/cccc"};
    QString attendu;
    std::string comment;
    // The set-up texts are not whole numbers, so they move nothing by themselves.
    if (cas == 0) {
        f().edLat->setText(QString::fromLatin1(hasard_.Parmi(kNonNombres)));
        attendu = kFormat;
    } else if (cas == 1) {
        f().edLat->setText(hasard_.UnSur(2) ? QStringLiteral("90.5") : QStringLiteral("-100.25"));
        attendu = kHorsLimites;
    } else {
        if (cas == 2) f().edLat->setText(QStringLiteral("12.25"));
        f().edDat->setText(QString::fromLatin1(hasard_.Parmi(kFaussesDates)));
        attendu = kDateErronee;
    }
    comment = "real box: edLat " + Cite(f().edLat->text()) + ", edDat " + Cite(f().edDat->text()) +
              (cas == 3 ? ", slider key" : ", click") + ", answer " + std::to_string(reponse);
    Journal(comment);
    avant_ = Mesure();

    f().RemplaceBoiteMessage({});
    int boites = 0, reponses = 0;
    QPointer<QMessageBox> vue;
    QTimer minuterie;
    minuterie.setInterval(5);
    QObject::connect(&minuterie, &QTimer::timeout, &minuterie, [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (boite == nullptr) return;
        if (boite != vue) {
            vue = boite;
            ++boites;
            reponses = 0;
            Message(boite->text());
        }
        // A box that outlives its answer is a fault; OK, then the dialog's
        // own end, close it anyway so that the run goes on.
        if (reponses++ > 0)
            Note("the message box stayed open after answer " + std::to_string(reponse));
        if (reponses > 2) return boite->done(QMessageBox::Ok);
        switch (reponses > 1 ? 0 : reponse) {
            case 0:
                if (QAbstractButton* ok = boite->button(QMessageBox::Ok))
                    ok->click();
                else
                    Note("the message box has no OK button");
                break;
            case 1:
                QTest::keyClick(boite, Qt::Key_Return);
                break;
            case 2:
                QTest::keyClick(boite, Qt::Key_Escape);
                break;
            default:
                boite->close();
        }
    });
    minuterie.start();
    if (cas == 3)
        QTest::keyClick(f().CurLat, f().CurLat->value() < PositionMax ? Qt::Key_Up : Qt::Key_Down);
    else
        QTest::mouseClick(f().Calculer, Qt::LeftButton);
    minuterie.stop();
    f().RemplaceBoiteMessage([this](const QString& Texte) { Message(Texte); });

    ++comptes_.BoitesReelles;
    if (boites != 1 || dernierMessage_ != attendu)
        Note(std::to_string(boites) + " real message boxes, the last " + Cite(dernierMessage_) +
             ", where one box " + Cite(attendu) + " was due");
}

// ---------------------------------------------------------------- checks

ReleveSinge Singe::Mesure() {
    return {Releve(f()), messages_};
}

void Singe::Message(const QString& Texte) {
    ++messages_;
    dernierMessage_ = Texte;
    if (Texte == kFormat)
        ++comptes_.Format;
    else if (Texte == kHorsLimites)
        ++comptes_.HorsLimites;
    else if (Texte == kDateErronee)
        ++comptes_.DateErronee;
    else
        Note("unexpected message " + Cite(Texte));
}

// Runs after each calculation: success when it showed no message.
void Singe::ApresCalcul() {
    const int nouveaux = messages_ - avant_.Messages;
    if (nouveaux > 1)
        Note(std::to_string(nouveaux) + " messages for one calculation");
    else if (nouveaux == 0)
        VerifieSucces();
    else
        VerifieEchec(dernierMessage_);
    avant_ = Mesure();
}

void Singe::VerifieSucces() {
    ++calculsFenetre_;
    ++comptes_.Calculs;
    const TForm1& w = f();
    if (!(std::fabs(w.Latitude) <= kBornePolaire))
        Note("a calculation kept the latitude " + std::to_string(static_cast<double>(w.Latitude)) +
             " rad, beyond the pole margin");

    // The results belong to the texts on show.
    long double lue = 0;
    if (LitLatitude(w.edLat->text().toStdString(), lue) != LectureLatitude::Acceptee ||
        LimiteAuxPoles(lue) != w.Latitude)
        Note("the latitude computed is not the one of edLat " + Cite(w.edLat->text()));
    try {
        if (TexteVersDate(w.edDat->text().toStdString(), ModeleDate) != w.DateCalc)
            Note("the date computed is not the one of edDat " + Cite(w.edDat->text()));
    } catch (const ErreurConversion&) {
        Note("a calculation succeeded with the bad date " + Cite(w.edDat->text()));
    }

    const QString ls = w.edLS->text(), zs = w.edZS->text(), cs = w.edCS->text();
    const QString dj = w.edDJ->text();
    const bool jour = ls == u"Minuit" && zs == u"Midi" && cs == u"Minuit" && dj == kJourPermanent;
    const bool nuit = ls.isEmpty() && zs.isEmpty() && cs.isEmpty() && dj == kNuitPermanente;
    const bool heures = EstHeure(ls) && EstHeure(zs) && EstHeure(cs) && EstHeure(dj);
    if (!jour && !nuit && !heures)
        Note("result texts " + Cite(ls) + " " + Cite(zs) + " " + Cite(cs) + " " + Cite(dj));
    const QRect g = w.edDJ->geometry();
    if ((jour || nuit) != (g.x() == 314 && g.width() == 110))
        Note("edDJ at x " + std::to_string(g.x()) + " width " + std::to_string(g.width()) +
             " for " + Cite(dj));

    // The plotted year and its marked day are those of the date computed.
    if (w.JourSel < 0 || w.JourSel >= JoursAnnee || w.NumJour + w.JourSel != w.DateCalc ||
        w.NumJour != SerieDeDate(w.An, 1, 1)) {
        Note("plot of year " + std::to_string(w.An) + " from serial " + std::to_string(w.NumJour) +
             " marks day " + std::to_string(w.JourSel) + " for the date serial " +
             std::to_string(w.DateCalc));
        return;
    }
    const JourSoleil& marque = w.Annee[static_cast<size_t>(w.JourSel)];
    if (marque.Lever != w.Lever || marque.Coucher != w.Coucher)
        Note("the year table's day " + std::to_string(w.JourSel) +
             " differs from the day shown in the result fields");
}

void Singe::VerifieEchec(const QString& Message) {
    const TForm1& w = f();
    const ReleveSinge apres = Mesure();
    if (apres.LS != avant_.LS || apres.ZS != avant_.ZS || apres.CS != avant_.CS ||
        apres.DJ != avant_.DJ || apres.GeometrieDJ != avant_.GeometrieDJ)
        Note("the message " + Cite(Message) + " came with new results");
    if (apres.Image != avant_.Image) Note("the message " + Cite(Message) + " came with a new plot");
    if (apres.DateCalc != avant_.DateCalc || apres.JourSel != avant_.JourSel ||
        apres.NumJour != avant_.NumJour || apres.An != avant_.An)
        Note("the message " + Cite(Message) + " came with a new date or day");

    long double lue = 0;
    const LectureLatitude lecture = LitLatitude(w.edLat->text().toStdString(), lue);
    if (Message == kHorsLimites) {
        if (!w.edLat->text().isEmpty()) Note("edLat not emptied after the range message");
    } else if (Message == kFormat) {
        if (lecture != LectureLatitude::FormatInvalide)
            Note("the format message for the readable " + Cite(w.edLat->text()));
    } else {
        // The latitude read before the date is kept, without the pole margin.
        if (lecture != LectureLatitude::Acceptee || w.Latitude != lue)
            Note("after a rejected date, Latitude is not the one of edLat " +
                 Cite(w.edLat->text()));
        try {
            TexteVersDate(w.edDat->text().toStdString(), ModeleDate);
            Note("the date message for the valid date " + Cite(w.edDat->text()));
        } catch (const ErreurConversion&) {
        }
        return;
    }
    if (w.Latitude != avant_.Latitude) Note("a rejected latitude changed Latitude");
}

void Singe::Verifie() {
    if (QApplication::activeModalWidget() != nullptr) Note("a modal window is still open");
    const TForm1& w = f();
    if (w.JourSel < 0 || w.JourSel >= JoursAnnee)
        Note("JourSel " + std::to_string(w.JourSel) + " outside 0..365");
    // After a plot, NumJour is 1 January of An, or the day picked on the chart.
    if (calculsFenetre_ > 0) {
        const int64_t premier = SerieDeDate(w.An, 1, 1);
        if (w.NumJour != premier && w.NumJour != premier + w.JourSel)
            Note("NumJour " + std::to_string(w.NumJour) + " is neither 1 January of " +
                 std::to_string(w.An) + " nor the marked day");
    }
    // A whole number in edLat is where the slider stands (doubled, limited).
    int32_t degres = 0;
    if (LitEntier(w.edLat->text().toStdString(), degres) &&
        w.CurLat->value() != PositionAttendue(degres))
        Note("edLat holds the whole number " + std::to_string(degres) + " but the slider is at " +
             std::to_string(w.CurLat->value()));
    VerifieAffichage();
    VerifieImage();
}

// The result fields and edDJ's place agree: no result yet, times, or the
// polar words; edDJ may also hold what the user typed into it.
void Singe::VerifieAffichage() {
    const TForm1& w = f();
    const QString ls = w.edLS->text(), zs = w.edZS->text(), cs = w.edCS->text();
    const QString dj = w.edDJ->text();
    const QRect g = w.edDJ->geometry();
    const bool saisi = texteUtilisateurDJ_ && dj == *texteUtilisateurDJ_;
    const auto faux = [&](const char* Quoi) {
        Note(std::string(Quoi) + ": edDJ at x " + std::to_string(g.x()) + " width " +
             std::to_string(g.width()) + ", texts " + Cite(ls) + " " + Cite(zs) + " " + Cite(cs) +
             " " + Cite(dj));
    };
    if (g.y() != 112 || g.height() != 25) return faux("edDJ moved vertically");
    if (g.x() == 344 && g.width() == 82) {
        if (calculsFenetre_ > 0) return faux("edDJ kept its first layout after a result");
        if (!ls.isEmpty() || !zs.isEmpty() || !cs.isEmpty() || (!dj.isEmpty() && !saisi))
            return faux("texts before any result");
    } else if (g.x() == 344 && g.width() == 80) {
        if (!EstHeure(ls) || !EstHeure(zs) || !EstHeure(cs) || (!EstHeure(dj) && !saisi))
            return faux("an ordinary day without times");
    } else if (g.x() == 314 && g.width() == 110) {
        const bool jour = ls == u"Minuit" && zs == u"Midi" && cs == u"Minuit";
        const bool nuit = ls.isEmpty() && zs.isEmpty() && cs.isEmpty();
        if (!(jour && (dj == kJourPermanent || saisi)) &&
            !(nuit && (dj == kNuitPermanente || saisi)))
            return faux("a polar layout without the polar words");
    } else {
        return faux("edDJ in neither layout");
    }
}

// The frame stays as start-up drew it; the plot area holds only the plot's
// three colours, and red only in the marked day's column, over its day part.
void Singe::VerifieImage() {
    using namespace Geometrie;
    const QImage& image = Image();
    const auto pixel = [](const QImage& I, int x, int y) {
        return reinterpret_cast<const QRgb*>(I.constScanLine(y))[x];
    };
    const auto couleur = [](QRgb c) {  // written $BBGGRR, as the program's colours are
        char t[12];
        std::snprintf(t, sizeof t, "$%02X%02X%02X", qBlue(c), qGreen(c), qRed(c));
        return std::string(t);
    };
    // Before the first plot there is no marker at all.
    const int colonneMarque = calculsFenetre_ > 0 ? GaucheTrace + f().JourSel : -1;
    for (int y = 0; y < Hauteur; ++y) {
        const bool horsTrace = y < HautTrace || y >= BasTrace;
        const int fin = horsTrace ? Largeur : GaucheTrace;
        const QRgb* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* modele = reinterpret_cast<const QRgb*>(cadre_.constScanLine(y));
        const auto [a, b] = std::mismatch(ligne, ligne + fin, modele);
        if (a != ligne + fin) {
            const int x = static_cast<int>(a - ligne);
            return Note("frame pixel (" + std::to_string(x) + "," + std::to_string(y) +
                        ") changed from " + couleur(*b) + " to " + couleur(*a));
        }
        if (horsTrace) continue;
        for (int x = GaucheTrace; x < Largeur; ++x) {
            const QRgb c = ligne[x];
            if ((c != Jaune && c != Marine && c != Rouge) || (c == Rouge && x != colonneMarque))
                return Note("plot pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                            couleur(c) + " with the marker in column " +
                            std::to_string(colonneMarque));
        }
    }
    if (colonneMarque < 0 || colonneMarque >= Largeur) return;
    // The marker's rows by the line rule (from the sunrise row to the sunset
    // row, the end excluded), within the plot area.
    const JourSoleil& jour = f().Annee[static_cast<size_t>(f().JourSel)];
    const int y1 = LigneDuMoment(jour.Lever), y2 = LigneDuMoment(jour.Coucher);
    int haut = 0, bas = 0;  // rows haut..bas-1
    if (y1 < y2) {
        haut = y1;
        bas = y2;
    } else if (y2 < y1) {
        haut = y2 + 1;
        bas = y1 + 1;
    }
    haut = std::max(haut, HautTrace);
    bas = std::min(bas, BasTrace);
    for (int y = HautTrace; y < BasTrace; ++y)
        if ((pixel(image, colonneMarque, y) == Rouge) != (y >= haut && y < bas))
            return Note("marker column " + std::to_string(colonneMarque) + " row " +
                        std::to_string(y) + " is " + couleur(pixel(image, colonneMarque, y)) +
                        "; the day part is rows " + std::to_string(haut) + ".." +
                        std::to_string(bas - 1));
}

TEST(Singe, RandomUserActionsKeepTheWindowConsistent) {
    const uint64_t graine = Environnement("SOLMARIN_SINGE_SEED", kGraineParDefaut);
    const int actions =
        static_cast<int>(Environnement("SOLMARIN_SINGE_ACTIONS", kActionsParDefaut));
    Singe singe(graine);
    const std::string panne = singe.Lance(actions);
    ASSERT_TRUE(panne.empty()) << panne;

    const Compteurs& c = singe.Comptes();
    std::cout << "[singe] seed " << graine << ", " << actions << " actions: " << c.Calculs
              << " calculations, messages " << c.Format << " format, " << c.HorsLimites
              << " range, " << c.DateErronee << " date (" << c.BoitesReelles << " real boxes), "
              << c.Glisses << " chart drags (" << c.Selections << " picked a day), "
              << c.CurseurSouris << " slider drags moved it\n";
    // A long run that never reached a path has checked nothing there.
    if (actions >= 2000) {
        EXPECT_GT(c.Calculs, 100);
        EXPECT_GT(c.Format, 0);
        EXPECT_GT(c.HorsLimites, 0);
        EXPECT_GT(c.DateErronee, 0);
        EXPECT_GT(c.CurseurSouris, 0);
        EXPECT_GT(c.Selections, 0);
    }
}

}  // namespace
}  // namespace solmarin
