#include "app/ImagesNettes.h"

#include <QImage>
#include <QPainter>

#include "chart/Contraste.h"

namespace solmarin {

QPixmap ImageNette(const QString& Nom, qreal Echelle) {
    if (Echelle <= 1.0) return QPixmap(QStringLiteral(":/%1.png").arg(Nom));
    QPixmap double_(QStringLiteral(":/%1@2x.png").arg(Nom));
    double_.setDevicePixelRatio(2.0);
    return double_;
}

QIcon IconeSolmarin() {
    QIcon icone;
    icone.addPixmap(QPixmap(QStringLiteral(":/solmarin.png")));
    // Read from an @2x file the picture counts as 32 points; as a 64 x 64 icon
    // it also serves a window manager that asks for that size.
    QPixmap double_(QStringLiteral(":/solmarin@2x.png"));
    double_.setDevicePixelRatio(1.0);
    icone.addPixmap(double_);
    return icone;
}

QPixmap FlecheLisible(qreal Echelle, QColor Face, QColor Encre) {
    QPixmap fleche = ImageNette(QStringLiteral("fleche"), Echelle);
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
