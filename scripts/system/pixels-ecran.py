#!/usr/bin/env python3
"""Pixel checks on screenshots of the window, for the X test scripts.

Pictures are binary PPM files (ImageMagick writes them with `ppm:`).

  pixels-ecran.py graph ECRAN REFERENCE ECHELLE BORD_X BORD_Y
      ECRAN is the window at scale ECHELLE, REFERENCE the chart as shown at
      scale 1 (one pixel a chart pixel). Every device pixel lying wholly on
      the chart, whose left edge is at device (BORD_X, BORD_Y) of the window,
      must show the chart pixel that the window's grid gives it (the rule of
      app/PixelsEcran.h).
  pixels-ecran.py image ECRAN ATTENDUE X Y TOLERANCE
      The part of ECRAN at device (X, Y) the size of ATTENDUE equals it,
      each channel within TOLERANCE.
  pixels-ecran.py contraste ECRAN X Y LARGEUR HAUTEUR MINIMUM
      The contrast (WCAG 2) of what is drawn in that part of ECRAN against its
      ground, its most frequent colour, is MINIMUM at least; prints it.
  pixels-ecran.py encre ECRAN X Y LARGEUR HAUTEUR
      Prints the width and height of the box around the pixels of that part
      of ECRAN that differ from its most frequent colour.

Exit status 0 when the check holds, 1 with the differences on stderr.
"""
import sys
from collections import Counter

from ecran import lit_ppm, nom, pixel, pixel_du_graph, premier_pixel_du_point, rapport


def graph(ecran, reference, echelle, bord_x, bord_y):
    ecran, reference = lit_ppm(ecran), lit_ppm(reference)
    echelle, bord_x, bord_y = float(echelle), float(bord_x), float(bord_y)
    largeur, hauteur = reference[0], reference[1]
    # The chart lies on whole points of the window.
    origine_x, origine_y = round(bord_x / echelle), round(bord_y / echelle)
    xs = range(premier_pixel_du_point(origine_x, echelle),
               premier_pixel_du_point(origine_x + largeur, echelle))
    ys = range(premier_pixel_du_point(origine_y, echelle),
               premier_pixel_du_point(origine_y + hauteur, echelle))
    if xs.stop > ecran[0] or ys.stop > ecran[1]:
        print(f"the screenshot ({ecran[0]} x {ecran[1]}) does not hold the chart", file=sys.stderr)
        return 1
    faux = []
    for y in ys:
        gy = pixel_du_graph(y, origine_y, echelle)
        for x in xs:
            gx = pixel_du_graph(x, origine_x, echelle)
            if pixel(ecran, x, y) != pixel(reference, gx, gy):
                faux.append((x, y, gx, gy))
    if faux:
        x, y, gx, gy = faux[0]
        print(f"{len(faux)} of {len(xs) * len(ys)} device pixels differ from the chart pixel "
              f"under their centre; first at device ({x}, {y}): {nom(pixel(ecran, x, y))}, "
              f"chart pixel ({gx}, {gy}) is {nom(pixel(reference, gx, gy))}", file=sys.stderr)
        return 1
    print(f"{len(xs) * len(ys)} device pixels show the chart pixel under their centre")
    return 0


def image(ecran, attendue, x0, y0, tolerance):
    ecran, attendue = lit_ppm(ecran), lit_ppm(attendue)
    x0, y0, tolerance = int(x0), int(y0), int(tolerance)
    faux = []
    for y in range(attendue[1]):
        for x in range(attendue[0]):
            a, b = pixel(ecran, x0 + x, y0 + y), pixel(attendue, x, y)
            if max(abs(p - q) for p, q in zip(a, b)) > tolerance:
                faux.append((x, y, a, b))
    if faux:
        x, y, a, b = faux[0]
        print(f"{len(faux)} of {attendue[0] * attendue[1]} pixels differ; first at ({x}, {y}): "
              f"{nom(a)} instead of {nom(b)}", file=sys.stderr)
        return 1
    print(f"{attendue[0]} x {attendue[1]} pixels as expected")
    return 0


def contraste(ecran, x0, y0, largeur, hauteur, minimum):
    ecran = lit_ppm(ecran)
    x0, y0, largeur, hauteur = int(x0), int(y0), int(largeur), int(hauteur)
    zone = [pixel(ecran, x, y) for y in range(y0, y0 + hauteur) for x in range(x0, x0 + largeur)]
    fond = Counter(zone).most_common(1)[0][0]
    encre_ = max(zone, key=lambda c: rapport(c, fond))
    r = rapport(encre_, fond)
    print(f"{r:.2f} ({nom(encre_)} on {nom(fond)})")
    return 0 if r >= float(minimum) else 1


def encre(ecran, x0, y0, largeur, hauteur):
    ecran = lit_ppm(ecran)
    x0, y0, largeur, hauteur = int(x0), int(y0), int(largeur), int(hauteur)
    zone = [(x, y) for y in range(y0, y0 + hauteur) for x in range(x0, x0 + largeur)]
    fond = Counter(pixel(ecran, x, y) for x, y in zone).most_common(1)[0][0]
    encrees = [(x, y) for x, y in zone if pixel(ecran, x, y) != fond]
    if not encrees:
        print("0 0")
        return 1
    xs = [x for x, _ in encrees]
    ys = [y for _, y in encrees]
    print(max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
    return 0


if __name__ == "__main__":
    verifications = {"graph": (graph, 5), "image": (image, 5), "encre": (encre, 5),
                     "contraste": (contraste, 6)}
    if len(sys.argv) < 2 or sys.argv[1] not in verifications or \
            len(sys.argv) - 2 != verifications[sys.argv[1]][1]:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(verifications[sys.argv[1]][0](*sys.argv[2:]))
