"""The chart on a scaled screen of a real X server, the scale set as desktops
set it: Xvfb at 1920 x 1080, the program under QT_SCREEN_SCALE_FACTORS as KDE
sets it (the screen by name) and under Xft.dpi as GNOME and KDE set it,
where the Qt in use takes a scale from it. At each scale the window lies
wholly on the screen, where it opens when it fits; after a calculation at
48.85 on 21/06/2024, xdotool drags over the chart one device column at a
time, then presses → and ←. After each step the chart's noon row is read
from the screen and the date field over AT-SPI: one red marker, of the day
in the date field, under the pointer during the drag; a key moves it to the
next day's device columns, right after the old ones or right before them."""
import io
import math
import pathlib
import select
import subprocess

import pytest
from PIL import Image

from accessibilite import Patience
from ecran import pixel_dans_le_point
from marqueur import jour_de, rouges
from session import attend, geometrie, outil

ECHELLES = ["1", "1.3", "1.35", "1.5", "1.75", "2", "2.5", "3", "dpi:120", "dpi:144", "dpi:168"]
JOUR_JUIN, JOUR_AVRIL = 172, 105  # 21 June and 15 April 2024, from 1 January
COLONNES_GLISSEES = 36  # device columns crossed by the drag
DROITES, GAUCHES = 12, 5  # → presses, then ← presses
LIT_DATE = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "system" / "lit-date.py"


class LecteurDate:
    """The date field read over AT-SPI as a screen reader reads it, by
    scripts/system/lit-date.py: a line asked, a line read."""

    def __init__(self, processus):
        self.processus = processus
        self.sortie = processus.popen.stdout

    def ligne(self, delai=10):
        pret, _, _ = select.select([self.sortie], [], [], delai)
        return self.sortie.readline().strip() if pret else None

    def lit(self):
        self.processus.popen.stdin.write("\n")
        self.processus.popen.stdin.flush()
        return self.ligne()


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True)


def ecran_sortie():
    """The screen's name, by which KDE lists its factor."""
    for ligne in subprocess.run(["xrandr"], capture_output=True, text=True).stdout.splitlines():
        if " connected" in ligne:
            return ligne.split()[0]
    return None


@pytest.mark.parametrize("reglage", ECHELLES)
def test_one_marker_of_the_date_under_the_pointer(reglage, demarre_xvfb, bus_accessible, lance,
                                                  fenetre, programme, disposition):
    for nom in ("xdotool", "import", "xrandr", "xrdb"):
        outil(nom)
    demarre_xvfb("1920x1080x24")
    d = disposition
    env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb"}
    if reglage.startswith("dpi:"):
        subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {reglage[4:]}\n", text=True, check=True)
        s = int(reglage[4:]) / 96
    else:
        env["QT_SCREEN_SCALE_FACTORS"] = f"{ecran_sortie()}={reglage};"
        s = float(reglage)
    solmarin = lance(programme, env=env)
    id_fenetre = fenetre(solmarin)
    wx, wy, ww, wh = geometrie(id_fenetre)
    if reglage.startswith("dpi:") and ww == d["FENETRE_LARGEUR"]:
        pytest.skip(f"this Qt takes no scale from Xft.dpi (the window stays {ww} x {wh})")

    lecteur = LecteurDate(lance("/usr/bin/python3", LIT_DATE, nom="lecteur", stdout=subprocess.PIPE,
                                stdin=subprocess.PIPE, text=True))
    assert lecteur.ligne(30) is not None, f"the date field cannot be read over AT-SPI:\n{lecteur.processus.log()}"

    def point(p):
        return pixel_dans_le_point(p, s)

    ligne = point(d["GRAPH_Y"] + d["LIGNE_MIDI"])
    x0, x1 = point(d["GRAPH_X"]), point(d["GRAPH_X"] + d["GRAPH_LARGEUR"]) - 1
    origine = d["GRAPH_X"] + d["TRACE_GAUCHE"]

    def rangee():
        """The red runs of the chart's noon row, in window device pixels."""
        ppm = subprocess.run(["import", "-window", id_fenetre, "-crop", f"{x1 - x0 + 1}x1+{x0}+{ligne}",
                              "+repage", "-depth", "8", "ppm:-"], capture_output=True).stdout
        if not ppm:
            return []
        image = Image.open(io.BytesIO(ppm)).convert("RGB")
        return [(a + x0, b + x0) for a, b in rouges((image.width, 1, image.tobytes()), 0, 0,
                                                     image.width - 1)]

    def jour_du_bloc(run):
        # The day whose point holds the run's middle, whatever grid painted it.
        return math.floor((run[0] + run[1] + 1) / 2 / s) - origine

    def un_marqueur(jour=None, sous=None):
        runs = rangee()
        vu[0] = runs
        if len(runs) != 1:
            return False
        run = runs[0]
        return (jour is None or jour_du_bloc(run) == jour) and \
            (sous is None or run[0] <= sous <= run[1])

    vu = [[]]
    # Long against a hang; short after three misses, so a broken scale fails quickly.
    patience = Patience(courte=0.2, attente=attend)
    fautes = []
    # The window lies wholly on the screen, where it opens when it fits.
    place = f"window at ({wx}, {wy}), {ww} x {wh} device pixels"
    if ww <= 1920 and wh <= 1080:
        assert wx >= 0 and wy >= 0 and wx + ww <= 1920 and wy + wh <= 1080, f"{place}, not wholly on the screen"
        if (d["FENETRE_X"] + d["FENETRE_LARGEUR"]) * s <= 1920 and \
                (d["FENETRE_Y"] + d["FENETRE_HAUTEUR"]) * s <= 1080:
            assert abs(wx - d["FENETRE_X"] * s) <= 1 and abs(wy - d["FENETRE_Y"] * s) <= 1, \
                f"{place}, not at ({d['FENETRE_X']}, {d['FENETRE_Y']}) points"

    def clique(nom):
        xdotool("mousemove", wx + point(d[f"{nom}_CLIC_X"]), wy + point(d[f"{nom}_CLIC_Y"]), "click", 1)

    clique("EDLAT")
    xdotool("type", "--delay", 20, "48.85")
    clique("EDDAT")
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", 20, "21/06/2024")
    clique("CALCULER")
    assert patience.attend(lambda: un_marqueur(JOUR_JUIN)), \
        f"after Calculer the noon row shows red at {vu[0]}, not one marker of 21 June"

    # The drag: pressed a few days earlier, then from 15 April on, one device column at a time.
    premier = point(origine + JOUR_AVRIL)
    xdotool("mousemove", wx + point(origine + JOUR_AVRIL - 5), wy + ligne, "mousedown", 1)
    for x in range(premier, premier + COLONNES_GLISSEES):
        xdotool("mousemove", wx + x, wy + ligne)
        if not patience.attend(lambda: un_marqueur(sous=x) and
                               jour_du_bloc(vu[0][0]) == jour_de(lecteur.lit() or "")):
            fautes.append(f"column {x}: date field {lecteur.lit()}, red {vu[0]}")
    xdotool("mouseup", 1)
    assert not fautes, (f"dragged over {COLONNES_GLISSEES} device columns, {len(fautes)} do not show "
                        f"one marker, of the day in the date field, under the pointer: {fautes}")

    # Each key moves the marker from the day in the date field to the next or
    # the previous, on the device columns right after or right before its own.
    jour = jour_de(lecteur.lit() or "")
    assert jour is not None, "the date field cannot be read after the drag"
    avant = vu[0][0]
    for touche in ["Right"] * DROITES + ["Left"] * GAUCHES:
        xdotool("key", touche)
        jour += 1 if touche == "Right" else -1
        if not patience.attend(lambda: un_marqueur(jour)):
            fautes.append(f"{touche} -> day {jour}: red {vu[0]}")
            continue
        apres = vu[0][0]
        if (touche == "Right" and apres[0] != avant[1] + 1) or (touche == "Left" and apres[1] != avant[0] - 1):
            fautes.append(f"{touche} -> day {jour}: red {apres} after {avant}, not next to it")
        avant = apres
        lu = lecteur.lit()
        if jour_de(lu or "") != jour:
            fautes.append(f"{touche} -> day {jour}: the date field reads {lu}")
    assert not fautes, f"after {DROITES} → and {GAUCHES} ← the screen or the date field is not the day's: {fautes}"
