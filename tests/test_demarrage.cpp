// Shutdown by the session's signals, in the real process: the handlers are
// installed for a real window and the signal is raised for real.
// Not the shared fixture: these windows show their own message boxes and
// close for real, each under the handlers it installs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <csignal>
#include <string>

#include "app/Demarrage.h"
#include "app/TForm1.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

// Each signal closes the window through its close event, so FormClose puts
// back the decimal separator that was in force before the window: the
// French locale's ",".
TEST(Signaux, CloseTheWindowAsItsCloseButtonDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_NE(std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"), nullptr) << "no fr_FR.UTF-8 locale";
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
            EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 2000)) << strsignal(signal);
        }
        EXPECT_STREQ(std::localeconv()->decimal_point, ",") << strsignal(signal);
        std::setlocale(LC_NUMERIC, "C");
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 2000));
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
        std::raise(SIGHUP);
        QTest::qWait(100);
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(std::signal(SIGHUP, avant), SIG_IGN);
    struct sigaction terme {};
    sigaction(SIGTERM, nullptr, &terme);
    EXPECT_EQ(terme.sa_handler, SIG_DFL);
}

// The line for a missing display names what was looked at, on one line.
TEST(SansAffichage, OneLineNamingTheVariables) {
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
}

}  // namespace
}  // namespace solmarin
