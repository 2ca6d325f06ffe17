#!/usr/bin/python3
"""Picks days on the chart of the program under kwin_wayland at one output
scale, as a user does: the pointer and the keyboard through kwin's
fake-input protocol, the window's place from a KWin script, the picked day
read back from the date field over AT-SPI and from the screen. kwin draws
without a GPU through QPainter, where it offers no screenshot: its output is
read from the X server it draws into. Used by
scripts/system/test-kde-echelle.sh, inside the session it starts, with kwin
running and its scale set.

  kde-echelle.py PROGRAM LOG SCALE

Starts PROGRAM, types 48.85 and 21/06/2024, presses Return, then on each
device column of days 96 to 107 (to the first column of day 108) of the
noon row: picks day 200 first, then presses on the column, moves one device
pixel down and releases. A window whose left edge kwin puts between device
pixels is left there. The date field must then read the day whose points
own that device column, and the screen show one red marker on the noon row,
of that day, under the pointer. Prints one line; exit status 1 if any pick
is wrong.
"""
import os
import subprocess
import sys

from gi.repository import GLib

import disposition
from accessibilite import Patience, attend, champ_date, texte
from bureau_kde import RETOUR, Bureau, Fenetres, ecran
from ecran import pixel_dans_le_point, pixel_du_graph, premier_pixel_du_point
from marqueur import jour_de, rouges

# Where things lie in the window, in points, as the build wrote them beside
# the program (or in $DISPOSITION).
D = disposition.lit(sys.argv[1] if len(sys.argv) > 1 else None)
LATITUDE = (D["EDLAT_CLIC_X"], D["EDLAT_CLIC_Y"])
DATE = (D["EDDAT_CLIC_X"], D["EDDAT_CLIC_Y"])
TRACE = D["GRAPH_X"] + D["TRACE_GAUCHE"]  # the plot's first column, in points of the window
MIDI = D["GRAPH_Y"] + D["LIGNE_MIDI"]
PREMIER_JOUR, DERNIER_JOUR = 96, 107
# Day 200 is picked before each column, so that each pick changes the field
# and its outcome can be waited for.
REPERE = 200
# Seconds for the field to show a step's outcome: only against a hang. After
# three misses at a scale (a broken scale), the short one.
ATTENTE, ATTENTE_COURTE = 20.0, 0.5


def pique(s, bureau, champ, coin):
    """The picks at scale s, the window's client area at device pixel coin;
    returns (wrong picks, number of columns)."""
    ox, oy = coin

    def vers(point):  # a device pixel of the output inside that point of the window
        return ox + pixel_dans_le_point(point[0], s), oy + pixel_dans_le_point(point[1], s)

    # kwin gives the seat a pointer and a keyboard once the fake device is
    # made, and the program binds them then.
    bureau.saisit(champ, ((vers(DATE), "21/06/2024"), (vers(LATITUDE), "48.85")))
    bureau.frappe(RETOUR)
    # The chart is drawn by Return; a pick on it before then does nothing.
    ligne = oy + pixel_dans_le_point(MIDI, s)
    repere = ox + pixel_dans_le_point(TRACE + REPERE, s)
    bureau.clic(repere, ligne, 1)
    if not attend(lambda: jour_de(texte(champ)) == REPERE, ATTENTE):
        raise RuntimeError(f"a pick on day {REPERE} after Return leaves the date field at {texte(champ)!r}")
    premier = ox + premier_pixel_du_point(TRACE + PREMIER_JOUR, s)
    dernier = ox + premier_pixel_du_point(TRACE + DERNIER_JOUR + 1, s)
    # The screen is read four points above the pointer, clear of its cursor.
    lue = oy + pixel_dans_le_point(MIDI - 4, s)
    gauche, droite = ox + pixel_dans_le_point(TRACE, s), ox + pixel_dans_le_point(TRACE + 365, s)

    def marque(x, jour):
        """The red runs of the noon row, once one holds x and is of day
        jour."""
        runs = rouges(ecran(), lue, gauche, droite)
        bon = len(runs) == 1 and runs[0][0] <= x <= runs[0][1] and \
            pixel_du_graph((runs[0][0] + runs[0][1]) // 2 - ox, TRACE, s) == jour
        return bon, runs

    faux = []
    patience = Patience(ATTENTE, ATTENTE_COURTE)
    for x in range(premier, dernier + 1):
        bureau.clic(repere, ligne, 1)
        attend(lambda: jour_de(texte(champ)) == REPERE, patience.secondes)
        bureau.clic(x, ligne, 1)
        attend(lambda: jour_de(texte(champ)) != REPERE, patience.secondes)
        date = texte(champ)
        voulu = pixel_du_graph(x - ox, TRACE, s)
        vu = {}

        def juste():
            vu["bon"], vu["runs"] = marque(x, voulu)
            return vu["bon"]

        patience.attend(juste)
        bon, runs = vu["bon"], vu["runs"]
        if jour_de(date) != voulu or not bon:
            faux.append(f"{x}(day {voulu}, field {date}, red {runs})")
    return faux, dernier - premier + 1


def main():
    programme, journal, s = sys.argv[1], sys.argv[2], float(sys.argv[3])
    largeur, hauteur = os.environ.get("TAILLE_KDE", "1920x1080").split("x")
    nom = f"kde {largeur}x{hauteur} {s:g}"
    fenetres = Fenetres()
    with open(journal, "a") as j:
        prog = subprocess.Popen([programme], stdout=j, stderr=subprocess.STDOUT,
                                env=dict(os.environ, QT_QPA_PLATFORM="wayland",
                                         QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    bureau = None
    try:
        champ = champ_date()
        if champ is None:
            raise RuntimeError("no date field on the accessibility bus")
        place = fenetres.place("Solmarin")
        if place is None:
            raise RuntimeError("kwin shows no window titled Solmarin")
        # kwin places a window's frame on whole points, which at a fractional
        # scale may put the client area's edge between device pixels (683.5
        # at 1.25): the window stays where kwin put it, as a user finds it.
        placee = (f"kwin placed its client area at ({place[0]:g}, {place[1]:g}) points,"
                  f" its corner at device ({place[0] * s:.3f}, {place[1] * s:.3f})")
        coin = tuple(premier_pixel_du_point(v, s) for v in place[:2])
        ou = f"{placee}; picked with it at ({coin[0]}, {coin[1]}) device pixels"
        bureau = Bureau(s)
        faux, n = pique(s, bureau, champ, coin)
        if faux:
            print(f"FAIL {nom}: {ou}: {len(faux)} of {n} device columns do not pick the day under the"
                  f" pointer, in the date field and as one red marker: {' '.join(faux)}", file=sys.stderr,
                  flush=True)
            return 1
        print(f"ok   {nom}: {ou}: the date field and one red marker show the day under the pointer at all {n}"
              f" device columns",
              flush=True)
        return 0
    except (RuntimeError, GLib.Error) as e:
        print(f"FAIL {nom}: {e}", file=sys.stderr, flush=True)
        return 1
    finally:
        if bureau is not None:
            bureau.arrete()
        prog.terminate()
        prog.wait()


if __name__ == "__main__":
    sys.exit(main())
