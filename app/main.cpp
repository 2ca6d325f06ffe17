#include <QApplication>

#include "app/Demarrage.h"
#include "app/ImagesNettes.h"
#include "app/TForm1.h"

int main(int argc, char** argv) {
    const auto app = solmarin::OuvreApplication(argc, argv);
    solmarin::ChoisitBarreDeTitre();
    // Qt's own texts in French, as the rest of the window; English if absent.
    solmarin::TraduitQtEnFrancais(*app);
    QApplication::setWindowIcon(solmarin::IconeSolmarin());
    // Lets the desktop match the window with its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(SOLMARIN_ID));
    solmarin::TForm1 Form1;
    const solmarin::FermetureSurSignal fermeture(Form1);
    Form1.show();
    QApplication::exec();
    return 0;
}
