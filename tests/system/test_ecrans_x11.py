"""The window moved between screens of different scales while it runs: one
Xvfb holds three RandR monitors side by side, A at scale 1, B at 1.5 and C
at 2 (QT_SCREEN_SCALE_FACTORS). The program starts on A and plots
21/06/2024 at 45°; xdotool moves the window to B, to C and back to A."""
import io
import subprocess

import numpy
import pytest
from PIL import Image

from ecran import pixel_du_graph, pixel_dans_le_point, premier_pixel_du_point
from session import attend, geometrie, outil

ECHELLES = {"A": 1, "B": 1.5, "C": 2}
PLACES = {"A": 300, "B": 900, "C": 1900}  # where the window is moved, x on the root window


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True)


def capture(id_fenetre, geometrie_=None):
    """The window (or a part of it, WxH+X+Y) as an array of RGB rows."""
    commande = ["import", "-window", id_fenetre]
    if geometrie_:
        commande += ["-crop", geometrie_, "+repage"]
    ppm = subprocess.run([*commande, "-depth", "8", "ppm:-"], capture_output=True).stdout
    return numpy.asarray(Image.open(io.BytesIO(ppm)).convert("RGB")) if ppm else None


def capture_stable(id_fenetre):
    """The window once two screenshots in a row are the same."""
    avant = [None]

    def pareille():
        image = capture(id_fenetre)
        if image is not None and avant[0] is not None and numpy.array_equal(image, avant[0]):
            return True
        avant[0] = image
        return False

    assert attend(pareille, 5, pas=0.05), "the window's pixels keep changing"
    return avant[0]


def encre(image, x, y, largeur, hauteur):
    """Width and height of the box around what differs from the region's
    most frequent colour."""
    zone = image[y:y + hauteur, x:x + largeur].reshape(-1, 3)
    couleurs, nombres = numpy.unique(zone, axis=0, return_counts=True)
    fond = couleurs[nombres.argmax()]
    masque = numpy.any(image[y:y + hauteur, x:x + largeur] != fond, axis=2)
    lignes, colonnes = numpy.nonzero(masque)
    if not len(lignes):
        return 0, 0
    return colonnes.max() - colonnes.min() + 1, lignes.max() - lignes.min() + 1


def rouges(image, ligne):
    """The device columns of one row that are pure red."""
    return list(numpy.nonzero(numpy.all(image[ligne] == (255, 0, 0), axis=1))[0])


@pytest.fixture
def trois_ecrans(demarre_xvfb, lance, fenetre, programme, disposition):
    """The program on A, 21/06/2024 plotted at 45°: its window's id."""
    for nom in ("xdotool", "import", "xrandr"):
        outil(nom)
    # -noreset keeps the monitors once xrandr, the only client so far, leaves.
    demarre_xvfb("3000x1200x24", "-noreset")
    for arguments in (["A", "800/211x1200/317+0+0", "screen"], ["B", "1000/264x1200/317+800+0", "none"],
                      ["C", "1200/317x1200/317+1800+0", "none"]):
        subprocess.run(["xrandr", "--setmonitor", *arguments], check=True, capture_output=True)
    solmarin = lance(programme, env={"QT_QPA_PLATFORM": "xcb", "QT_SCREEN_SCALE_FACTORS": "A=1;B=1.5;C=2"})
    id_fenetre = fenetre(solmarin)
    d = disposition
    assert attend(lambda: geometrie(id_fenetre)[2:] == (d["FENETRE_LARGEUR"], d["FENETRE_HAUTEUR"]), 10), \
        f"on A the window is {geometrie(id_fenetre)[2:]} device pixels, not {d['FENETRE_LARGEUR']} x {d['FENETRE_HAUTEUR']}"
    wx, wy = geometrie(id_fenetre)[:2]
    xdotool("mousemove", wx + d["EDLAT_CLIC_X"], wy + d["EDLAT_CLIC_Y"], "click", 1, "type", "--delay", 20, "45")
    xdotool("mousemove", wx + d["EDDAT_CLIC_X"], wy + d["EDDAT_CLIC_Y"], "click", 1, "key", "ctrl+a",
            "type", "--delay", 20, "21/06/2024")
    xdotool("mousemove", wx + d["CALCULER_CLIC_X"], wy + d["CALCULER_CLIC_Y"], "click", 1)
    ligne = d["GRAPH_Y"] + d["LIGNE_MIDI"]
    assert attend(lambda: rouges(capture(id_fenetre), ligne), 10), "no plot after Calculer"
    return id_fenetre


def deplace(id_fenetre, ecran, disposition):
    """Moves the window onto ECRAN; once it has its size in points at that
    screen's scale, its stable picture."""
    s = ECHELLES[ecran]
    xdotool("windowmove", id_fenetre, PLACES[ecran], 100)
    taille = (premier_pixel_du_point(disposition["FENETRE_LARGEUR"], s),
              premier_pixel_du_point(disposition["FENETRE_HAUTEUR"], s))
    assert attend(lambda: geometrie(id_fenetre)[2:] == taille, 10), \
        f"on {ecran} at scale {s} the window is {geometrie(id_fenetre)[2:]} device pixels, not {taille}"
    return capture_stable(id_fenetre)


def test_moved_between_screens_it_keeps_its_size_chart_and_arrow(trois_ecrans, build, disposition):
    d = disposition
    a = capture_stable(trois_ecrans)
    graph = a[d["GRAPH_Y"]:d["GRAPH_Y"] + d["GRAPH_HAUTEUR"], d["GRAPH_X"]:d["GRAPH_X"] + d["GRAPH_LARGEUR"]]
    face = tuple(int(c) for c in a[5, 5])
    # The chart where the layout puts it: the window's face up to its first
    # column and above its first row, the chart's own colours from there.
    bords = {"left of the chart": a[d["GRAPH_Y"] + d["LIGNE_MIDI"], d["GRAPH_X"] - 1],
             "above the chart": a[d["GRAPH_Y"] - 1, d["GRAPH_X"] + d["TRACE_GAUCHE"] + 100]}
    dedans = {"the chart's first column": a[d["GRAPH_Y"] + d["LIGNE_MIDI"], d["GRAPH_X"]],
              "the chart's first row": a[d["GRAPH_Y"], d["GRAPH_X"] + d["TRACE_GAUCHE"] + 100]}
    assert all(tuple(int(c) for c in p) == face for p in bords.values()) and \
        all(tuple(int(c) for c in p) != face for p in dedans.values()), \
        f"the chart is not where the layout puts it (face {face}): {bords} {dedans}"
    fleches = {}
    for r, nom in ((1, "fleche.png"), (2, "fleche@2x.png")):
        image = Image.open(build / "app" / "images" / nom).convert("RGBA")
        fond = Image.new("RGBA", image.size, face + (255,))
        fleches[r] = numpy.asarray(Image.alpha_composite(fond, image).convert("RGB")).astype(int)
    l1, h1 = encre(a, d["FLECHE_X"], d["FLECHE_Y"], d["FLECHE_LARGEUR"], d["FLECHE_HAUTEUR"])

    for ecran in ("B", "C", "A"):
        s = ECHELLES[ecran]
        image = deplace(trois_ecrans, ecran, d)
        # Every device pixel lying wholly on the chart shows the chart pixel
        # that the window's grid gives it.
        xs = range(premier_pixel_du_point(d["GRAPH_X"], s), premier_pixel_du_point(d["GRAPH_X"] + d["GRAPH_LARGEUR"], s))
        ys = range(premier_pixel_du_point(d["GRAPH_Y"], s), premier_pixel_du_point(d["GRAPH_Y"] + d["GRAPH_HAUTEUR"], s))
        gx = numpy.array([pixel_du_graph(x, d["GRAPH_X"], s) for x in xs])
        gy = numpy.array([pixel_du_graph(y, d["GRAPH_Y"], s) for y in ys])
        attendue = graph[gy][:, gx]
        vue = image[ys.start:ys.stop, xs.start:xs.stop]
        faux = numpy.argwhere(numpy.any(vue != attendue, axis=2))
        assert not len(faux), (
            f"on {ecran} at scale {s}, {len(faux)} of {len(xs) * len(ys)} device pixels differ from the "
            f"chart pixel the grid gives them; first at device {tuple(faux[0][::-1] + (xs.start, ys.start))}: "
            f"{vue[tuple(faux[0])]}, chart pixel {(gx[faux[0][1]], gy[faux[0][0]])} is {attendue[tuple(faux[0])]}")
        # The arrow is the picture made for the scale: its own pixels at 1
        # and 2, its size at 1.5.
        if s in fleches:
            attendue = fleches[s]
            h, l = attendue.shape[:2]
            zone = image[d["FLECHE_Y"] * s:d["FLECHE_Y"] * s + h, d["FLECHE_X"] * s:d["FLECHE_X"] * s + l].astype(int)
            ecart = numpy.abs(zone - attendue).max()
            assert ecart <= 2, f"on {ecran} at scale {s} the arrow differs from its picture by {ecart} in a channel"
        else:
            def p(v):
                return pixel_dans_le_point(v - 0.5, s)
            l, h = encre(image, p(d["FLECHE_X"]), p(d["FLECHE_Y"]), p(d["FLECHE_LARGEUR"]), p(d["FLECHE_HAUTEUR"]))
            assert abs(l - l1 * s) <= 1.5 and abs(h - h1 * s) <= 1.5, \
                f"on {ecran} at scale {s} the arrow is {l} x {h} device pixels, not {s} times {l1} x {h1}"


def test_a_drag_on_the_scale_2_screen_marks_the_pointer_columns(trois_ecrans, disposition):
    d = disposition
    deplace(trois_ecrans, "C", d)
    wx, wy = geometrie(trois_ecrans)[:2]
    # To day 150: the marker is drawn on the pointer's device columns, and it
    # is the only one on the noon row.
    ligne = pixel_dans_le_point(d["GRAPH_Y"] + d["LIGNE_MIDI"], 2)
    x = pixel_dans_le_point(d["GRAPH_X"] + d["TRACE_GAUCHE"] + 150 - 0.5, 2)
    xdotool("mousemove", wx + x, wy + ligne, "mousedown", 1, "mousemove", wx + x + 1, wy + ligne)
    vues = [None]

    def sous_le_pointeur():
        vues[0] = rouges(capture(trois_ecrans, f"3000x1+0+{ligne}"), 0)
        return vues[0] == [x, x + 1]

    attend(sous_le_pointeur, 5, pas=0.05)
    xdotool("mouseup", 1)
    assert vues[0] == [x, x + 1], f"dragged to device column {x + 1}: red device columns {vues[0]}, not {[x, x + 1]}"
