#include "app/Demarrage.h"

#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QString>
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

// Qt's messages while the application object is being created.
struct MessageRetenu {
    QtMsgType Type;
    std::string Categorie;
    QString Texte;
};
std::vector<MessageRetenu>& Retenus() {
    static std::vector<MessageRetenu> liste;
    return liste;
}
QtMessageHandler gestionnairePrecedent = nullptr;

QString ValeurVariable(const char* Nom) {
    const QByteArray valeur = qgetenv(Nom);
    return qEnvironmentVariableIsSet(Nom)
               ? QStringLiteral("%1=« %2 »").arg(QLatin1String(Nom), QString::fromLocal8Bit(valeur))
               : QStringLiteral("%1 non définie").arg(QLatin1String(Nom));
}

// The line for no display, made before the attempt and kept in a plain
// buffer, so that the handlers below only have to write it.
std::array<char, 4096> ligneSansAffichage{};
size_t longueurSansAffichage = 0;

void EcritLigneSansAffichage() {
    [[maybe_unused]] const ssize_t ecrit =
        write(STDERR_FILENO, ligneSansAffichage.data(), longueurSansAffichage);
}

// A display server that accepts the connection and never answers would hold
// Qt's start-up forever; after this many seconds the attempt counts as failed.
constexpr unsigned DelaiOuverture = 10;

extern "C" void OuvertureTropLongue(int) {
    EcritLigneSansAffichage();
    _exit(1);
}

// Qt reports a platform it cannot start with a fatal message and then
// aborts; the program ends here instead, with its own line and status 1.
void PendantOuverture(QtMsgType Type, const QMessageLogContext& Contexte, const QString& Texte) {
    if (Type == QtFatalMsg) {
        std::fflush(stderr);
        EcritLigneSansAffichage();
        std::_Exit(1);
    }
    Retenus().push_back({Type, Contexte.category ? Contexte.category : "", Texte});
}

// Both ends of the pipe from the signal handler to the event loop.
std::array<int, 2> tube = {-1, -1};
constexpr std::array<int, 3> SignauxDeFin = {SIGTERM, SIGINT, SIGHUP};
std::array<struct sigaction, 3> actionsPrecedentes{};

extern "C" void SignalDeFin(int) {
    // Only async-signal-safe calls here: one byte into the pipe.
    const int erreur = errno;
    const char octet = 1;
    [[maybe_unused]] const ssize_t ecrit = write(tube[1], &octet, 1);
    errno = erreur;
}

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
    const QByteArray ligne = MessageSansAffichage();
    longueurSansAffichage = std::min(ligneSansAffichage.size(), static_cast<size_t>(ligne.size()));
    std::memcpy(ligneSansAffichage.data(), ligne.constData(), longueurSansAffichage);
    struct sigaction alarme {};
    struct sigaction alarmePrecedente {};
    alarme.sa_handler = OuvertureTropLongue;
    sigemptyset(&alarme.sa_mask);
    sigaction(SIGALRM, &alarme, &alarmePrecedente);
    alarm(DelaiOuverture);
    gestionnairePrecedent = qInstallMessageHandler(PendantOuverture);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(gestionnairePrecedent);
    alarm(0);
    sigaction(SIGALRM, &alarmePrecedente, nullptr);
    for (const MessageRetenu& m : Retenus()) {
        const QMessageLogContext contexte(nullptr, 0, nullptr, m.Categorie.c_str());
        if (gestionnairePrecedent != nullptr)
            gestionnairePrecedent(m.Type, contexte, m.Texte);
        else
            std::fprintf(stderr, "%s\n", qPrintable(m.Texte));
    }
    Retenus().clear();
    return application;
}

FermetureSurSignal::FermetureSurSignal(QWidget& Fenetre) : fenetre_(Fenetre) {
    if (pipe2(tube.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
    lecteur_ = new QSocketNotifier(tube[0], QSocketNotifier::Read, this);
    connect(lecteur_, &QSocketNotifier::activated, this, &FermetureSurSignal::SignalLu);
    struct sigaction action {};
    action.sa_handler = SignalDeFin;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < SignauxDeFin.size(); ++i) {
        sigaction(SignauxDeFin[i], nullptr, &actionsPrecedentes[i]);
        // A signal ignored from the start stays ignored: nohup, or a
        // background job of a shell without job control.
        if (actionsPrecedentes[i].sa_handler != SIG_IGN)
            sigaction(SignauxDeFin[i], &action, nullptr);
    }
}

FermetureSurSignal::~FermetureSurSignal() {
    if (lecteur_ == nullptr) return;
    for (size_t i = 0; i < SignauxDeFin.size(); ++i)
        sigaction(SignauxDeFin[i], &actionsPrecedentes[i], nullptr);
    close(tube[0]);
    close(tube[1]);
    tube = {-1, -1};
}

void FermetureSurSignal::SignalLu() {
    char octets[64];
    while (read(tube[0], octets, sizeof octets) > 0) {
    }
    // A modal box runs its own event loop inside a handler: it is dismissed
    // first, so that the handler returns and the main loop can end.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* boite = qobject_cast<QDialog*>(w); boite != nullptr && boite->isVisible())
            boite->reject();
    fenetre_.close();
}

}  // namespace solmarin
