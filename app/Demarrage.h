// Start-up and shutdown as a desktop session sees them: a missing display
// ends the program with one clear line and status 1, and the session's
// signals close the window as its close button does.
#pragma once

#include <QLibraryInfo>
#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <csignal>
#include <memory>

class QApplication;
class QCoreApplication;
class QTranslator;
class QSocketNotifier;
class QWidget;

namespace solmarin {

// Creates the application object. When no graphical display can be opened,
// writes one French line on stderr naming the variables looked at and ends
// the process with status 1, instead of Qt's abort. Qt's own messages during
// the attempt are held back, and passed on once a display is open.
std::unique_ptr<QApplication> OuvreApplication(int& argc, char** argv);

// The line written when no display could be opened.
QByteArray MessageSansAffichage();

// The window's title bar on GNOME's Wayland, where Qt draws it itself. There
// Qt 6.8 and later take their Adwaita-style bar, which shows only the buttons
// that the desktop portal's button-layout names; without a portal it shows
// none, and the window could not be closed from its bar. Qt's other bar
// (bradient) always has its close button.
//
// Whether Qt would take its Adwaita-style bar: on Wayland, a desktop that
// names GNOME in XDG_CURRENT_DESKTOP (a colon-separated list), and no
// decoration asked for in QT_WAYLAND_DECORATION.
bool BarreAdwaitaDeQt(const QString& Plateforme, const QByteArray& Bureaux,
                      const QByteArray& DecorationDemandee);
// Whether a GNOME button-layout ("appmenu:minimize,close"), read as Qt's
// Adwaita-style bar reads it, puts a close button on the bar.
bool DispositionAvecFermeture(const QString& Disposition);
// Called once the application object exists, before any window: where Qt's
// Adwaita-style bar would have no close button, asks Qt for bradient.
void ChoisitBarreDeTitre();

// Installs Qt's own French texts (the fields' context menus, the message
// box's buttons, the names screen readers read for them) whatever the
// user's locale: the rest of the interface is French on every desktop.
// qtbase_fr.qm is looked for in Dossier, Qt's translations folder unless
// told otherwise. Without it Qt keeps its English texts, silently: the
// translator installed, owned by App, or nullptr.
QTranslator* TraduitQtEnFrancais(QCoreApplication& App, const QString& Dossier = QLibraryInfo::path(
                                                            QLibraryInfo::TranslationsPath));

// While it lives, SIGTERM, SIGINT and SIGHUP close Fenetre as the window
// manager's close button does: any modal box is dismissed, the window gets
// its close event and the event loop ends normally. The handlers only write
// a byte to a pipe; the event loop reads it and does the rest. A signal that
// the process was started with ignored (nohup) stays ignored. Without a pipe
// the signals keep their previous handling, and the first such failure of the
// process is reported on one line of the standard error.
class FermetureSurSignal : public QObject {
    Q_OBJECT
  public:
    explicit FermetureSurSignal(QWidget& Fenetre);
    ~FermetureSurSignal() override;

  private:
    void SignalLu();
    static void SignalDeFin(int Signal);

    QWidget& fenetre_;
    QSocketNotifier* lecteur_ = nullptr;
    std::array<int, 2> tube_ = {-1, -1};  // from the signal handler to the event loop
    std::array<struct sigaction, 3> actionsPrecedentes_{};
    // The pipe's writing end, for the signal handler, which takes no context;
    // -1 while no FermetureSurSignal lives.
    static inline std::atomic<int> ecritureTube_ = -1;
    static_assert(std::atomic<int>::is_always_lock_free, "written from a signal handler");
};

}  // namespace solmarin
