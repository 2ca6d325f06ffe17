"""What the system tests read from screenshots, in one place: PPM pictures,
the window's grid of points over device pixels (the rule of
app/PixelsEcran.h), also as a compositor that resamples the window shows
it, and the contrast of a colour on another (WCAG 2, as chart/Contraste
does)."""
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


def en_fixe(v):
    """v to the nearest 1/256, as Wayland's wl_fixed_t carries it."""
    return round(v * 256) / 256


def pixels_du_curseur(position, flou=0.0):
    """The device pixels on which a compositor that rounds the cursor's place
    to the nearest device pixel (kwin: its cursor plane and its scene) may
    draw the tip of a cursor at device position position: the nearest one;
    within flou device pixels of a pixel's half (a client told the position
    to flou, a 1/256 of a point, cannot tell the side), either of the two."""
    bas = math.floor(position)
    if abs(position - bas - 0.5) <= flou:
        return (bas, bas + 1)
    return (math.floor(position + 0.5),)


def pixel_du_graph(p, origine, echelle):
    # The rule of app/PixelsEcran.h: the chart pixel that the window's grid
    # gives device pixel p, for a chart whose first pixel is point origine.
    point = math.floor((p + 0.5) / echelle)
    while premier_pixel_du_point(point, echelle) > p:
        point -= 1
    while premier_pixel_du_point(point + 1, echelle) <= p:
        point += 1
    return point - origine


def echelle_peinte(echelle):
    """The scale a Wayland client paints at on a monitor at ECHELLE: the
    fractional-scale protocol gives it in 120ths (1.7416667 at 1.7391304), and
    the compositor resamples the buffer to the monitor's scale."""
    return round(echelle * 120) / 120


def bord(image, x, y):
    """Where, to a fraction of a device pixel, a region whose first whole
    pixel on row y is x begins: a compositor that resamples a window blends
    pixel x - 1 between its neighbours, and the share of pixel x's colour in
    it is the share of the region. x itself when x - 1 is not a blend."""
    dedans, melange, dehors = pixel(image, x, y), pixel(image, x - 1, y), pixel(image, x - 2, y)
    ecart = [a - b for a, b in zip(dedans, dehors)]
    norme = sum(e * e for e in ecart)
    part = sum((m - b) * e for m, b, e in zip(melange, dehors, ecart)) / norme if norme else 0
    return x - min(max(part, 0.0), 1.0)


def pixel_du_graph_reechantillonne(x, debut, origine, echelle):
    """The chart pixel that device position x (a fraction: a pixel's middle
    is p + 0.5) shows on a monitor at ECHELLE, for a window painted at
    echelle_peinte(ECHELLE) whose chart pixel 0, point origine, begins at
    device position debut (bord). The window's grid (pixel_du_graph) at the
    scale it paints at, over buffer pixels stretched by the ratio of the two
    scales; where they are equal, the grid at ECHELLE."""
    peinte = echelle_peinte(echelle)
    tampon = premier_pixel_du_point(origine, peinte) + (x - debut) * peinte / echelle
    return pixel_du_graph(math.floor(tampon), origine, peinte)


def luminance(c):
    def canal(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * canal(c[0]) + 0.7152 * canal(c[1]) + 0.0722 * canal(c[2])


def rapport(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)
