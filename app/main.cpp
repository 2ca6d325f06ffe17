#include <QApplication>

#include "app/ImagesNettes.h"
#include "app/TForm1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(solmarin::IconeSolmarin());
    // Lets the desktop match the window with its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(SOLMARIN_ID));
    solmarin::TForm1 Form1;
    Form1.show();
    QApplication::exec();
    return 0;
}
