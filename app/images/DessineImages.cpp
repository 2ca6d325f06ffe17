// Draws the program's pictures at build time: the curved arrow beside the
// latitude slider and the sun-and-moon icon, as pixels in a source file that
// the program compiles in (PixelsImages.h), and as PNG files: the icon at
// every size the desktop asks for, to install, and the arrow, for the tests. One drawing, rendered
// at each size, keeps them alike.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The icon on a square of side s: a round sun, yellow at its heart and orange
// at its edge, with three short rays on its left; its right part is a violet
// crescent inside the orange rim: day and night in one disc.
QImage Icone(int s) {
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s / 32.0, s / 32.0);

    const QColor orange(0xF0, 0x8A, 0x10);
    const QPointF centre(18.5, 16.0);
    const qreal rayon = 11.5;

    QPen rayonPen(orange, 2.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(rayonPen);
    p.drawLine(QPointF(1.8, 16.0), QPointF(5.0, 16.0));
    p.drawLine(QPointF(3.3, 7.3), QPointF(6.2, 9.4));
    p.drawLine(QPointF(3.3, 24.7), QPointF(6.2, 22.6));

    QRadialGradient soleil(centre, rayon);
    soleil.setColorAt(0.0, QColor(0xFF, 0xF0, 0x40));
    soleil.setColorAt(0.55, QColor(0xFF, 0xD0, 0x20));
    soleil.setColorAt(1.0, orange);
    p.setPen(Qt::NoPen);
    p.setBrush(soleil);
    p.drawEllipse(centre, rayon, rayon);

    // The crescent: the disc less a circle shifted to the left.
    QPainterPath disque;
    disque.addEllipse(centre, rayon - 1.2, rayon - 1.2);
    QPainterPath decoupe;
    decoupe.addEllipse(QPointF(centre.x() - 5.0, centre.y()), rayon - 1.0, rayon - 1.0);
    p.setBrush(QColor(0x7A, 0x3F, 0xB8));
    p.drawPath(disque.subtracted(decoupe));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(orange, 1.6));
    p.drawEllipse(centre, rayon - 0.6, rayon - 0.6);
    return image;
}

// The arrow, 27 x 24 times Echelle: from the top right along the top edge,
// down the left side, ending in an arrowhead whose tip touches the bottom-left
// corner. Echelle 2 is the same drawing for screens with two pixels a point.
QImage Fleche(int Echelle) {
    QImage image(27 * Echelle, 24 * Echelle, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Echelle, Echelle);
    QLinearGradient degrade(QPointF(26, 0), QPointF(4, 24));
    degrade.setColorAt(0.0, QColor(0, 0, 0));
    degrade.setColorAt(1.0, QColor(0x50, 0x50, 0x50));

    QPainterPath trait(QPointF(25.5, 2.5));
    trait.lineTo(QPointF(10.0, 2.5));
    trait.quadTo(QPointF(4.5, 2.5), QPointF(4.5, 8.0));
    trait.lineTo(QPointF(4.5, 18.0));
    p.setPen(QPen(QBrush(degrade), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trait);

    QPainterPath pointe(QPointF(4.5, 23.8));
    pointe.lineTo(QPointF(1.0, 17.0));
    pointe.lineTo(QPointF(8.0, 17.0));
    pointe.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(degrade));
    p.drawPath(pointe);
    return image;
}

bool Enregistre(const QImage& Image, const QString& Chemin) {
    if (Image.save(Chemin, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(Chemin));
    return false;
}

// Defines the PixelsImage Nom in C++ source: the image's rows as they lie in
// memory, in the premultiplied format the program shows them in.
QByteArray EnSource(const char* Nom, const QImage& Image) {
    const QImage pixels = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray source = QByteArray("const uint32_t ") + Nom + "Donnees[] = {";
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* ligne = reinterpret_cast<const uint32_t*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            source += (x % 8 == 0 ? "\n    " : " ") + QByteArray("0x") +
                      QByteArray::number(ligne[x], 16).rightJustified(8, '0') + ",";
    }
    source += "\n};\n}  // namespace\nconst PixelsImage " + QByteArray(Nom) + "{" +
              QByteArray::number(pixels.width()) + ", " + QByteArray::number(pixels.height()) +
              ", " + Nom + "Donnees};\nnamespace {\n";
    return source;
}

bool EcritSource(const QByteArray& Source, const QString& Chemin) {
    std::FILE* f = std::fopen(qPrintable(Chemin), "wb");
    bool ok = f != nullptr && std::fwrite(Source.constData(), 1, static_cast<size_t>(Source.size()),
                                          f) == static_cast<size_t>(Source.size());
    ok = f != nullptr && std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", qPrintable(Chemin));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return EXIT_FAILURE;
    }
    qputenv("QT_QPA_PLATFORM", "minimal");
    QGuiApplication app(argc, argv);
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    QByteArray source =
        "// Made by solmarin_images (app/images/DessineImages.cpp): do not edit.\n"
        "#include \"app/images/PixelsImages.h\"\n\nnamespace solmarin {\nnamespace {\n";
    source += EnSource("PixelsFleche", Fleche(1));
    source += EnSource("PixelsFleche2x", Fleche(2));
    source += EnSource("PixelsIcone", Icone(32));
    source += EnSource("PixelsIcone2x", Icone(64));
    source += "}  // namespace\n}  // namespace solmarin\n";
    bool ok = EcritSource(source, dossier + "/PixelsImages.cpp");
    // The same pictures as files, for the tests that compare the screen with
    // them; name@2x.png is the double-size rendering of name.png.
    ok = Enregistre(Fleche(1), dossier + "/fleche.png") && ok;
    ok = Enregistre(Fleche(2), dossier + "/fleche@2x.png") && ok;
    ok = Enregistre(Icone(32), dossier + "/solmarin.png") && ok;
    ok = Enregistre(Icone(64), dossier + "/solmarin@2x.png") && ok;
    for (int taille : {16, 24, 48, 64, 128, 256}) {
        ok = Enregistre(Icone(taille), dossier + QString("/solmarin-%1.png").arg(taille)) && ok;
    }
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
