#include <QApplication>
#include <QIcon>

#include "app/TForm1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/solmarin.png")));
    solmarin::TForm1 Form1;
    Form1.show();
    app.exec();
    return 0;
}
