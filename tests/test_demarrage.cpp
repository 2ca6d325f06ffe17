// Shutdown by the session's signals, in the real process: the handlers are
// installed for a real window and the signal is raised for real.
// Not the shared fixture: these windows show their own message boxes and
// close for real, each under the handlers it installs.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <fstream>
#include <map>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Demarrage.h"
#include "app/ImageGraph.h"
#include "app/ImagesNettes.h"
#include "app/TForm1.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

// Each signal closes the window through its close event, so FormClose puts
// back the decimal separator that was in force before the window: the
// French locale's ",".
TEST(Signaux, CloseTheWindowAsItsCloseButtonDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const LocaleFrancaise francaise;
        ASSERT_TRUE(francaise.Active()) << LocaleFrancaise::Manque;
        TForm1 f;
        ASSERT_TRUE(Montre(f));
        ASSERT_STREQ(std::localeconv()->decimal_point, ".");
        {
            // As a program started from a session gets it, whatever this test got.
            std::signal(signal, SIG_DFL);
            const FermetureSurSignal fermeture(f);
            std::raise(signal);
            // The handler only wrote to the pipe: nothing is closed until
            // the event loop has read it.
            EXPECT_TRUE(f.isVisible()) << strsignal(signal);
            // A bound against hanging only.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 30000))
                << strsignal(signal);
        }
        EXPECT_STREQ(std::localeconv()->decimal_point, ",") << strsignal(signal);
    }
}

// A signal while a message box waits for the user dismisses the box, so the
// handler that showed it returns, and closes the window.
TEST(Signaux, DismissAnOpenMessageBox) {
    TForm1 f;
    ASSERT_TRUE(Montre(f));
    std::signal(SIGTERM, SIG_DFL);
    const FermetureSurSignal fermeture(f);
    bool boiteVue = false;
    QTimer::singleShot(0, &f, [&] {
        boiteVue = QApplication::activeModalWidget() != nullptr;
        std::raise(SIGTERM);
    });
    f.AfficheMessage(QStringLiteral("Date erronée"));  // returns once the box is gone
    EXPECT_TRUE(boiteVue);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 30000));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A signal ignored when the program started (nohup, a background job of a
// shell without job control) stays ignored; once the handlers are gone, every
// signal's previous handling is back.
TEST(Signaux, IgnoredSignalsStayIgnored) {
    const auto avant = std::signal(SIGHUP, SIG_IGN);
    {
        TForm1 f;
        ASSERT_TRUE(Montre(f));
        const FermetureSurSignal fermeture(f);
        struct sigaction pendant {};
        sigaction(SIGHUP, nullptr, &pendant);
        EXPECT_EQ(pendant.sa_handler, SIG_IGN);
        std::raise(SIGHUP);
        // A handler would have written to the pipe before raise returned, so
        // the first pass of the event loop would read it and close the window.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(std::signal(SIGHUP, avant), SIG_IGN);
    struct sigaction terme {};
    sigaction(SIGTERM, nullptr, &terme);
    EXPECT_EQ(terme.sa_handler, SIG_DFL);
}

// Without a pipe (no file descriptor left) the signals keep their handling,
// and the failure is reported once, on one line.
TEST(Signaux, NoPipeIsReportedOnceOnOneLine) {
    TForm1 f;
    {
        // One made while descriptors are free: the undefined-behaviour
        // sanitizer checks an object's type the first time it meets it,
        // through a pipe of its own, which it could not open below.
        const FermetureSurSignal premiere(f);
    }
    std::FILE* journal = std::tmpfile();
    ASSERT_NE(journal, nullptr);
    std::fflush(stderr);
    const int erreurs = dup(STDERR_FILENO);
    ASSERT_GE(erreurs, 0);
    dup2(fileno(journal), STDERR_FILENO);
    struct rlimit limite {};
    getrlimit(RLIMIT_NOFILE, &limite);
    struct rlimit aucun = limite;
    aucun.rlim_cur = 0;  // no new descriptor at all
    setrlimit(RLIMIT_NOFILE, &aucun);
    {
        const FermetureSurSignal premiere(f);
        const FermetureSurSignal seconde(f);
    }
    setrlimit(RLIMIT_NOFILE, &limite);
    std::fflush(stderr);
    dup2(erreurs, STDERR_FILENO);
    close(erreurs);
    std::rewind(journal);
    std::string lu;
    for (int c = std::fgetc(journal); c != EOF; c = std::fgetc(journal))
        lu += static_cast<char>(c);
    std::fclose(journal);
    EXPECT_EQ(lu, "solmarin : pas de fermeture sur signal (pipe2 : " +
                      std::string(std::strerror(EMFILE)) + ").\n");
    struct sigaction terme {};
    sigaction(SIGTERM, nullptr, &terme);
    EXPECT_EQ(terme.sa_handler, SIG_DFL);
}

// The image-format plugins this process has mapped, by path.
std::vector<std::string> GreffonsImage() {
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> greffons;
    for (std::string ligne; std::getline(maps, ligne);)
        if (const auto p = ligne.find("/imageformats/"); p != std::string::npos)
            if (std::find(greffons.begin(), greffons.end(), ligne.substr(p)) == greffons.end())
                greffons.push_back(ligne.substr(p));
    return greffons;
}

// The pictures are pixels of the program's own: the icon, the window and its
// first frame load no image-format plugin (Qt probes every installed one at
// the first image it reads from a file or from data, told its format or not).
TEST(PremiereImage, LoadsNoImageFormatPlugin) {
    if (!GreffonsImage().empty()) GTEST_SKIP() << "plugins loaded before this test";
    QApplication::setWindowIcon(IconeSolmarin());
    TForm1 f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QCoreApplication::processEvents();
    const std::vector<std::string> greffons = GreffonsImage();
    EXPECT_TRUE(greffons.empty()) << greffons.size() << " loaded, the first " << greffons.front();
}

// Counts the paints each widget gets, and the moves and changes of size of
// any widget once a widget has been painted.
class Compteur : public QObject {
  public:
    std::map<QObject*, int> Peintures;
    int GeometriesApresPeinture = 0;

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() == QEvent::Paint) ++Peintures[Objet];
        if ((Evenement->type() == QEvent::Move || Evenement->type() == QEvent::Resize) &&
            !Peintures.empty())
            ++GeometriesApresPeinture;
        return false;
    }
};

// The first frame is the final one: once the window is shown, no widget is
// painted a second time and none moves or changes size, with nothing done.
TEST(PremiereImage, IsTheFinalOne) {
    Compteur compteur;
    qApp->installEventFilter(&compteur);
    TForm1 f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Whatever the showing queued runs now: a repaint or a new layout would.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(compteur.Peintures.count(f.Graph), 1U) << "the chart was never painted";
    for (const auto& [widget, peintures] : compteur.Peintures)
        EXPECT_EQ(peintures, 1) << widget->metaObject()->className() << " "
                                << widget->objectName().toStdString();
    EXPECT_EQ(compteur.GeometriesApresPeinture, 0);
    qApp->removeEventFilter(&compteur);
}

// The line for a missing display names what was looked at, on one line.
TEST(SansAffichage, OneLineNamingTheVariables) {
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    const bool avecDisplay = qEnvironmentVariableIsSet("DISPLAY");
    const bool avecWayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    const auto remet = [](const char* Nom, bool Avait, const QByteArray& Valeur) {
        if (Avait)
            qputenv(Nom, Valeur);
        else
            qunsetenv(Nom);
    };
    qputenv("DISPLAY", ":42");
    qunsetenv("WAYLAND_DISPLAY");
    const QString ligne = QString::fromUtf8(MessageSansAffichage());
    EXPECT_TRUE(ligne.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(ligne.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(ligne.contains(QStringLiteral("impossible d’ouvrir un affichage graphique")))
        << ligne.toStdString();
    EXPECT_TRUE(ligne.contains(QStringLiteral("DISPLAY=« :42 »"))) << ligne.toStdString();
    EXPECT_TRUE(ligne.contains(QStringLiteral("WAYLAND_DISPLAY non définie")))
        << ligne.toStdString();
    remet("DISPLAY", avecDisplay, display);
    remet("WAYLAND_DISPLAY", avecWayland, wayland);
}

// Qt's Adwaita-style bar is taken only on Wayland under GNOME, when no
// decoration was asked for by name.
TEST(BarreDeTitre, QtTakesItsAdwaitaBarOnlyOnWaylandUnderGnome) {
    struct Cas {
        const char* Nom;
        const char* Plateforme;
        QByteArray Bureaux, Demandee;
        bool Adwaita;
    };
    const Cas cas[] = {
        {"GNOME on Wayland", "wayland", "GNOME", "", true},
        {"Ubuntu's session, GNOME second", "wayland", "ubuntu:GNOME", "", true},
        {"lower case, as Qt upper-cases", "wayland", "gnome", "", true},
        {"a GNOME flavour is not GNOME", "wayland", "GNOME-Classic", "", false},
        {"KDE", "wayland", "KDE", "", false},
        {"no desktop named", "wayland", "", "", false},
        {"a decoration asked for", "wayland", "GNOME", "adwaita", false},
        {"X11 under GNOME", "xcb", "GNOME", "", false},
        {"offscreen", "offscreen", "GNOME", "", false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(BarreAdwaitaDeQt(QLatin1String(c.Plateforme), c.Bureaux, c.Demandee), c.Adwaita)
            << c.Nom;
}

// A close button only where Qt's Adwaita-style bar reads one from the layout.
TEST(BarreDeTitre, CloseButtonReadFromGnomesButtonLayout) {
    struct Cas {
        const char* Disposition;
        bool Fermeture;
    };
    const Cas cas[] = {
        {"appmenu:close", true},  // GNOME's default
        {"appmenu:minimize,maximize,close", true},
        {"close,minimize:appmenu", true},  // the buttons on the left
        {"minimize:close", true},
        {"", false},                        // no portal, or no such key
        {"appmenu", false},                 // one side: Qt ignores the layout
        {"appmenu:close:minimize", false},  // three sides: likewise
        {"appmenu:minimize,maximize", false},
        {"appmenu:closed", false},         // not a button's name
        {"closed,minimize:close", false},  // the left side holds "close": Qt reads that side only
    };
    for (const Cas& c : cas)
        EXPECT_EQ(DispositionAvecFermeture(QLatin1String(c.Disposition)), c.Fermeture)
            << c.Disposition;
}

}  // namespace
}  // namespace solmarin
