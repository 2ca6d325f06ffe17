// The program's pictures as pixels, drawn at build time by DessineImages.cpp
// into a source file compiled with the program: showing one decodes nothing
// and loads no image reader.
#pragma once

#include <cstdint>

namespace solmarin {

// A picture of Largeur x Hauteur pixels, row after row, each pixel a 32-bit
// premultiplied ARGB value (QImage::Format_ARGB32_Premultiplied).
struct PixelsImage {
    int Largeur;
    int Hauteur;
    const uint32_t* Pixels;
};

// The arrow beside the slider, and the same drawing at twice the size.
extern const PixelsImage PixelsFleche;
extern const PixelsImage PixelsFleche2x;
// The program's icon, 32 x 32, and the same drawing at 64 x 64.
extern const PixelsImage PixelsIcone;
extern const PixelsImage PixelsIcone2x;

}  // namespace solmarin
