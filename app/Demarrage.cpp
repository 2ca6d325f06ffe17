#include "app/Demarrage.h"

#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDialog>
#include <QMap>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QVariantMap>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace solmarin {

namespace {

QString ValeurVariable(const char* Nom) {
    const QByteArray valeur = qgetenv(Nom);
    return qEnvironmentVariableIsSet(Nom)
               ? QStringLiteral("%1=« %2 »").arg(QLatin1String(Nom), QString::fromLocal8Bit(valeur))
               : QStringLiteral("%1 non définie").arg(QLatin1String(Nom));
}

// A display server that accepts the connection and never answers would hold
// Qt's start-up forever; after this many seconds the attempt counts as failed.
constexpr unsigned DelaiOuverture = 10;

// The attempt to open a display, from the moment the application object is
// asked for until it exists. While it lives, a fatal message from Qt or the
// alarm of DelaiOuverture writes the no-display line and ends the process
// with status 1, and Qt's other messages are held back; when it ends, the
// alarm and the message handler are as they were, and the held messages are
// passed on.
class Ouverture {
  public:
    explicit Ouverture(const QByteArray& Ligne) {
        // Copied into a plain buffer now, so that the handlers only write it.
        longueur_ = std::min(ligne_.size(), static_cast<size_t>(Ligne.size()));
        std::memcpy(ligne_.data(), Ligne.constData(), longueur_);
        enCours_ = this;
        struct sigaction alarme {};
        alarme.sa_handler = TropLongue;
        sigemptyset(&alarme.sa_mask);
        sigaction(SIGALRM, &alarme, &alarmePrecedente_);
        alarm(DelaiOuverture);
        precedent_ = qInstallMessageHandler(PendantOuverture);
    }

    ~Ouverture() {
        qInstallMessageHandler(precedent_);
        alarm(0);
        sigaction(SIGALRM, &alarmePrecedente_, nullptr);
        enCours_ = nullptr;
        for (const MessageRetenu& m : retenus_) {
            const QMessageLogContext contexte(nullptr, 0, nullptr, m.Categorie.c_str());
            if (precedent_ != nullptr)
                precedent_(m.Type, contexte, m.Texte);
            else
                std::fprintf(stderr, "%s\n", qPrintable(m.Texte));
        }
    }

    Ouverture(const Ouverture&) = delete;
    Ouverture& operator=(const Ouverture&) = delete;

  private:
    struct MessageRetenu {
        QtMsgType Type;
        std::string Categorie;
        QString Texte;
    };

    void EcritLigne() const {
        [[maybe_unused]] const ssize_t ecrit = write(STDERR_FILENO, ligne_.data(), longueur_);
    }

    static void TropLongue(int) {
        enCours_->EcritLigne();
        _exit(1);
    }

    // Qt reports a platform it cannot start with a fatal message and then
    // aborts; the program ends here instead, with its own line and status 1.
    static void PendantOuverture(QtMsgType Type, const QMessageLogContext& Contexte,
                                 const QString& Texte) {
        if (Type == QtFatalMsg) {
            std::fflush(stderr);
            enCours_->EcritLigne();
            std::_Exit(1);
        }
        enCours_->retenus_.push_back({Type, Contexte.category ? Contexte.category : "", Texte});
    }

    // Neither a signal handler nor Qt's message handler takes a context: this
    // is their way to the attempt in progress, set only while it lives.
    static inline Ouverture* enCours_ = nullptr;

    std::array<char, 4096> ligne_{};
    size_t longueur_ = 0;
    std::vector<MessageRetenu> retenus_;
    QtMessageHandler precedent_ = nullptr;
    struct sigaction alarmePrecedente_ {};
};

constexpr std::array<int, 3> SignauxDeFin = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

QByteArray MessageSansAffichage() {
    QString ligne = QStringLiteral("solmarin : impossible d’ouvrir un affichage graphique (%1, %2")
                        .arg(ValeurVariable("DISPLAY"), ValeurVariable("WAYLAND_DISPLAY"));
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        ligne += QStringLiteral(", ") + ValeurVariable("QT_QPA_PLATFORM");
    ligne += QStringLiteral(").\n");
    return ligne.toLocal8Bit();
}

std::unique_ptr<QApplication> OuvreApplication(int& argc, char** argv) {
    const Ouverture ouverture(MessageSansAffichage());
    return std::make_unique<QApplication>(argc, argv);
}

bool BarreAdwaitaDeQt(const QString& Plateforme, const QByteArray& Bureaux,
                      const QByteArray& DecorationDemandee) {
    // Qt compares the names upper-cased.
    return Plateforme.startsWith(QLatin1String("wayland")) && DecorationDemandee.isEmpty() &&
           Bureaux.toUpper().split(':').contains("GNOME");
}

bool DispositionAvecFermeture(const QString& Disposition) {
    // Qt takes a layout of exactly two sides, and its buttons from the side
    // that holds "close", the right one otherwise.
    const QStringList cotes = Disposition.split(QLatin1Char(':'));
    if (cotes.size() != 2) return false;
    const QString& cote = cotes[0].contains(QLatin1String("close")) ? cotes[0] : cotes[1];
    return cote.split(QLatin1Char(',')).contains(QLatin1String("close"));
}

namespace {

// The button-layout that the desktop portal gives, as Qt's Adwaita-style bar
// asks for it; empty when no portal answers. A portal that is installed but
// not yet running is started by the bus, which takes a moment.
QString DispositionDuPortail() {
    constexpr int AttenteMs = 3000;
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("ReadAll"));
    const QString groupe = QStringLiteral("org.gnome.desktop.wm.preferences");
    message << QStringList{groupe};
    const QDBusMessage reponse =
        QDBusConnection::sessionBus().call(message, QDBus::Block, AttenteMs);
    if (reponse.type() != QDBusMessage::ReplyMessage || reponse.arguments().isEmpty()) return {};
    const auto reglages = qdbus_cast<QMap<QString, QVariantMap>>(reponse.arguments().constFirst());
    return reglages.value(groupe).value(QStringLiteral("button-layout")).toString();
}

}  // namespace

void ChoisitBarreDeTitre() {
    if (BarreAdwaitaDeQt(QGuiApplication::platformName(), qgetenv("XDG_CURRENT_DESKTOP"),
                         qgetenv("QT_WAYLAND_DECORATION")) &&
        !DispositionAvecFermeture(DispositionDuPortail()))
        qputenv("QT_WAYLAND_DECORATION", "bradient");
}

QTranslator* TraduitQtEnFrancais(QCoreApplication& App, const QString& Dossier) {
    auto* traducteur = new QTranslator(&App);
    // By file name, not by the user's languages: French whatever the locale.
    if (!traducteur->load(QStringLiteral("qtbase_fr"), Dossier)) {
        delete traducteur;
        return nullptr;
    }
    QCoreApplication::installTranslator(traducteur);
    return traducteur;
}

FermetureSurSignal::FermetureSurSignal(QWidget& Fenetre) : fenetre_(Fenetre) {
    if (pipe2(tube_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        static bool signale = false;
        if (!signale) {
            signale = true;
            std::fprintf(stderr, "solmarin : pas de fermeture sur signal (pipe2 : %s).\n",
                         std::strerror(errno));
        }
        return;
    }
    lecteur_ = new QSocketNotifier(tube_[0], QSocketNotifier::Read, this);
    connect(lecteur_, &QSocketNotifier::activated, this, &FermetureSurSignal::SignalLu);
    ecritureTube_ = tube_[1];
    struct sigaction action {};
    action.sa_handler = SignalDeFin;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < SignauxDeFin.size(); ++i) {
        sigaction(SignauxDeFin[i], nullptr, &actionsPrecedentes_[i]);
        // A signal ignored from the start stays ignored: nohup, or a
        // background job of a shell without job control.
        if (actionsPrecedentes_[i].sa_handler != SIG_IGN)
            sigaction(SignauxDeFin[i], &action, nullptr);
    }
}

FermetureSurSignal::~FermetureSurSignal() {
    if (lecteur_ == nullptr) return;
    for (size_t i = 0; i < SignauxDeFin.size(); ++i)
        sigaction(SignauxDeFin[i], &actionsPrecedentes_[i], nullptr);
    ecritureTube_ = -1;
    close(tube_[0]);
    close(tube_[1]);
}

void FermetureSurSignal::SignalDeFin(int) {
    // Only async-signal-safe calls here: one byte into the pipe.
    const int erreur = errno;
    const char octet = 1;
    [[maybe_unused]] const ssize_t ecrit = write(ecritureTube_, &octet, 1);
    errno = erreur;
}

void FermetureSurSignal::SignalLu() {
    char octets[64];
    while (read(tube_[0], octets, sizeof octets) > 0) {
    }
    // A modal box runs its own event loop inside a handler: it is dismissed
    // first, so that the handler returns and the main loop can end.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* boite = qobject_cast<QDialog*>(w); boite != nullptr && boite->isVisible())
            boite->reject();
    fenetre_.close();
}

}  // namespace solmarin
