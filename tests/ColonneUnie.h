// A pixel check shared by the chart's and the window's tests.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>

namespace solmarin {

// #aarrggbb, for failure messages.
inline std::string NomCouleur(QRgb Couleur) {
    return QColor::fromRgba(Couleur).name(QColor::HexArgb).toStdString();
}

// Rows Y1 up to, not including, Y2 of column X of Image are all Couleur;
// otherwise the first row that is not, with its colour.
inline ::testing::AssertionResult ColonneUnie(const QImage& Image, int X, int Y1, int Y2,
                                              QRgb Couleur) {
    for (int y = Y1; y < Y2; ++y)
        if (Image.pixel(X, y) != Couleur)
            return ::testing::AssertionFailure()
                   << "x " << X << ", y " << y << ": " << NomCouleur(Image.pixel(X, y))
                   << " instead of " << NomCouleur(Couleur);
    return ::testing::AssertionSuccess();
}

}  // namespace solmarin
