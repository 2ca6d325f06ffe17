#!/usr/bin/env python3
"""Pixel checks on screenshots of the window, for the release stages.

Pictures are binary PPM files (ImageMagick writes them with `ppm:`).

  pixels-ecran.py contraste ECRAN X Y LARGEUR HAUTEUR MINIMUM
      The contrast (WCAG 2) of what is drawn in that part of ECRAN against its
      ground, its most frequent colour, is MINIMUM at least; prints it.

Exit status 0 when the check holds, 1 with the differences on stderr.
"""
import sys
from collections import Counter

from ecran import lit_ppm, nom, pixel, rapport


def contraste(ecran, x0, y0, largeur, hauteur, minimum):
    ecran = lit_ppm(ecran)
    x0, y0, largeur, hauteur = int(x0), int(y0), int(largeur), int(hauteur)
    zone = [pixel(ecran, x, y) for y in range(y0, y0 + hauteur) for x in range(x0, x0 + largeur)]
    fond = Counter(zone).most_common(1)[0][0]
    encre_ = max(zone, key=lambda c: rapport(c, fond))
    r = rapport(encre_, fond)
    print(f"{r:.2f} ({nom(encre_)} on {nom(fond)})")
    return 0 if r >= float(minimum) else 1


if __name__ == "__main__":
    verifications = {"contraste": (contraste, 6)}
    if len(sys.argv) < 2 or sys.argv[1] not in verifications or \
            len(sys.argv) - 2 != verifications[sys.argv[1]][1]:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(verifications[sys.argv[1]][0](*sys.argv[2:]))
