"""What the system tests read from screenshots, in one place: PPM pictures,
the window's grid of points over device pixels (the rule of
app/PixelsEcran.h) and the contrast of a colour on another (WCAG 2, as
chart/Contraste does)."""
import math


def lit_ppm(chemin):
    """An 8-bit binary PPM, from its file or its bytes, as (width, height,
    RGB bytes)."""
    if isinstance(chemin, bytes):
        donnees, chemin = chemin, "the picture"
    else:
        with open(chemin, "rb") as f:
            donnees = f.read()
    champs = []
    i = 0
    while len(champs) < 4:
        while donnees[i:i + 1].isspace():
            i += 1
        if donnees[i:i + 1] == b"#":
            while donnees[i:i + 1] != b"\n":
                i += 1
            continue
        debut = i
        while not donnees[i:i + 1].isspace():
            i += 1
        champs.append(donnees[debut:i])
    if champs[0] != b"P6" or int(champs[3]) != 255:
        raise SystemExit(f"{chemin}: not an 8-bit binary PPM")
    largeur, hauteur = int(champs[1]), int(champs[2])
    pixels = donnees[i + 1:i + 1 + 3 * largeur * hauteur]
    return largeur, hauteur, pixels


def pixel(image, x, y):
    largeur, _, pixels = image
    i = 3 * (y * largeur + x)
    return tuple(pixels[i:i + 3])


def nom(c):
    return "#%02x%02x%02x" % c


def premier_pixel_du_point(point, echelle):
    # The window's grid, as in app/PixelsEcran.h: point p owns the device pixels
    # from p x scale, rounded half up, to the next point's.
    return math.floor(point * echelle + 0.5)


def pixel_dans_le_point(point, echelle):
    """A device pixel inside point POINT (its middle's), at scale ECHELLE."""
    return math.floor((point + 0.5) * echelle)


def position_du_pixel(p, echelle):
    """The position in points, at scale ECHELLE, of device pixel p's corner,
    for a compositor that takes pointer positions in points: there every
    compositor draws the pointer on pixel p, as X11, wayvnc and mutter's
    screen-cast pointer put it. Between two corners, which pixel shows the
    pointer is the compositor's rounding, which no client can know."""
    return p / echelle


def pixel_du_graph(p, origine, echelle):
    # The rule of app/PixelsEcran.h: the chart pixel that the window's grid
    # gives device pixel p, for a chart whose first pixel is point origine.
    point = math.floor((p + 0.5) / echelle)
    while premier_pixel_du_point(point, echelle) > p:
        point -= 1
    while premier_pixel_du_point(point + 1, echelle) <= p:
        point += 1
    return point - origine


def luminance(c):
    def canal(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * canal(c[0]) + 0.7152 * canal(c[1]) + 0.0722 * canal(c[2])


def rapport(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)
