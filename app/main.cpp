#include <QApplication>

#include "app/Demarrage.h"
#include "app/ImagesNettes.h"
#include "app/TForm1.h"

int main(int argc, char** argv) {
    const auto app = solmarin::OuvreApplication(argc, argv);
    solmarin::ChoisitBarreDeTitre();
    // Qt's own texts in French, as the rest of the window; English if absent.
    solmarin::TraduitQtEnFrancais(*app);
    // The icon goes on the window before it is shown, and on the application
    // once the window exists: an application icon set before the window is
    // converted and sent to the X server twice as the window is created (by
    // the platform window, then by the widget), the window's own only once.
    // The application's serves the windows opened later (message boxes).
    const QIcon icone = solmarin::IconeSolmarin();
    // Lets the desktop match the window with its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(SOLMARIN_ID));
    solmarin::TForm1 Form1;
    const solmarin::FermetureSurSignal fermeture(Form1);
    Form1.setWindowIcon(icone);
    Form1.show();
    QApplication::setWindowIcon(icone);
    QApplication::exec();
    return 0;
}
