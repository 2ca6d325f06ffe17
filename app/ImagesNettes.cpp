#include "app/ImagesNettes.h"

#include <QImage>
#include <QPainter>

#include "chart/Contraste.h"

namespace solmarin {

QImage ImageDePixels(const PixelsImage& Pixels) {
    // The pixels are constant: the image copies them before any change.
    return {reinterpret_cast<const uchar*>(Pixels.Pixels), Pixels.Largeur, Pixels.Hauteur,
            Pixels.Largeur * static_cast<qsizetype>(sizeof(uint32_t)),
            QImage::Format_ARGB32_Premultiplied};
}

QPixmap ImageNette(const PixelsImage& Simple, const PixelsImage& Double, qreal Echelle) {
    if (Echelle <= 1.0) return QPixmap::fromImage(ImageDePixels(Simple));
    QPixmap double_ = QPixmap::fromImage(ImageDePixels(Double));
    double_.setDevicePixelRatio(2.0);
    return double_;
}

QIcon IconeSolmarin() {
    QIcon icone;
    icone.addPixmap(QPixmap::fromImage(ImageDePixels(PixelsIcone)));
    // As a 64 x 64 icon of its own, it also serves a window manager that asks
    // for that size.
    icone.addPixmap(QPixmap::fromImage(ImageDePixels(PixelsIcone2x)));
    return icone;
}

QPixmap FlecheLisible(qreal Echelle, QColor Face, QColor Encre) {
    QPixmap fleche = ImageNette(PixelsFleche, PixelsFleche2x, Echelle);
    if (RapportContraste(Qt::black, Face) >= ContrasteLisible || fleche.isNull()) return fleche;
    QImage image = fleche.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter peintre(&image);
    peintre.setCompositionMode(QPainter::CompositionMode_SourceIn);
    peintre.fillRect(image.rect(), Encre);
    peintre.end();
    QPixmap recoloree = QPixmap::fromImage(image);
    recoloree.setDevicePixelRatio(fleche.devicePixelRatio());
    return recoloree;
}

}  // namespace solmarin
