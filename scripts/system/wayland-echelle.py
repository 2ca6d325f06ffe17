#!/usr/bin/python3
"""Picks days on the chart of the running program under sway at one output
scale, as a user does through wayvnc, and reads back the screen (grim) and
the date field (AT-SPI, as a screen reader reads it). Used by
scripts/system/test-wayland-echelle.sh, inside the session it starts.

  wayland-echelle.py SCALE VNC_PORT

Types 48.85 and 21/06/2024, presses Return, then on each device column of
days 96 to 107 of 2024 (to the first column of day 108): presses, moves one
device pixel down and releases; then again with the window one point to the
right, so that its corner falls on another fraction of a device pixel. After
each pick the screen must show exactly one red marker on the chart's noon
row, under the pointer, of the day in the date field. Prints one line per
sweep; exit status 1 if any pick is wrong.
"""
import json
import os
import subprocess
import sys

from vncdotool import api

import disposition
from accessibilite import Patience, attend, champ_date, texte
from ecran import lit_ppm, pixel_dans_le_point, premier_pixel_du_point
from marqueur import jour_de, rouges

# Where things lie in the window, in points, as the build wrote them
# ($DISPOSITION).
D = disposition.lit(None)
LATITUDE = (D["EDLAT_CLIC_X"], D["EDLAT_CLIC_Y"])
DATE = (D["EDDAT_CLIC_X"], D["EDDAT_CLIC_Y"])
GRAPHE = (D["GRAPH_X"], D["GRAPH_Y"])
GAUCHE_TRACE = D["TRACE_GAUCHE"]
LIGNE_MIDI = D["LIGNE_MIDI"]
PREMIER_JOUR, DERNIER_JOUR = 96, 107
# Seconds for the screen and the field to show a step's outcome: only against
# a hang. After three misses at a scale (a broken scale), the short one.
ATTENTE, ATTENTE_COURTE = 20.0, 0.5
RETAPE = 3.0  # seconds before typing the inputs again, when keys were lost
PAUSE = 0.05  # between press, move and release, or they arrive as one event


def fenetre():
    """The window's surface corner on the layout, in points, and its
    container's."""
    arbre = json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], check=True,
                                      capture_output=True, text=True).stdout)
    pile = [arbre]
    while pile:
        n = pile.pop()
        if n.get("name") == "Solmarin" and n.get("pid"):
            return ((n["rect"]["x"] + n["window_rect"]["x"], n["rect"]["y"] + n["window_rect"]["y"]),
                    (n["rect"]["x"], n["rect"]["y"]))
        pile.extend(n.get("nodes", []) + n.get("floating_nodes", []))
    return None


def ecran():
    """The output as (width, height, RGB bytes); the last one is kept in
    $TMPDIR/ecran.ppm, to look at after a failure."""
    ppm = subprocess.run(["grim", "-t", "ppm", "-"], check=True, capture_output=True).stdout
    with open(os.path.join(os.environ.get("TMPDIR", "/tmp"), "ecran.ppm"), "wb") as f:
        f.write(ppm)
    return lit_ppm(ppm)


def main():
    s = float(sys.argv[1])
    port = int(sys.argv[2])
    champ = champ_date()
    if champ is None:
        print(f"FAIL wayland {s}: no date field on the accessibility bus", file=sys.stderr)
        return 1
    position = attend(fenetre, 20.0)
    if position is None:
        print(f"FAIL wayland {s}: no window in sway's tree", file=sys.stderr)
        return 1

    def pixel(point):  # a device pixel of the window inside that point
        return pixel_dans_le_point(point, s)

    vnc = api.connect(f"127.0.0.1::{port}")
    statut = 0
    patience = Patience(ATTENTE, ATTENTE_COURTE)
    try:
        # Where sway centres the window, then one point to the right: the
        # surface's corner falls on two fractions of a device pixel.
        for decalage in (0, 1):
            if decalage:
                conteneur = position[1]
                subprocess.run(["swaymsg", "[title=^Solmarin$]", "move", "position",
                                str(conteneur[0] + decalage), str(conteneur[1])],
                               check=True, capture_output=True)
                attendu = position[0][0] + decalage

                def deplacee():
                    p = fenetre()
                    return p if p is not None and p[0][0] == attendu else None

                position = attend(deplacee, 5.0) or fenetre()
            # wlroots puts the surface on whole device pixels, its corner rounded.
            coin = position[0]
            ox, oy = premier_pixel_du_point(coin[0], s), premier_pixel_du_point(coin[1], s)
            ligne = oy + pixel(GRAPHE[1] + LIGNE_MIDI)
            # The screen is read a few points above the pointer, clear of the
            # cursor that the compositor draws into the picture.
            lue = oy + pixel(GRAPHE[1] + LIGNE_MIDI - 4)
            gauche, droite = ox + pixel(GRAPHE[0]), ox + pixel(GRAPHE[0] + D["GRAPH_LARGEUR"] - 1)

            def lit(x, jour_voulu=None):
                """Reads until one red run holds x and is of the date field's
                day (or, without x, of jour_voulu)."""
                vu = {}

                def juste():
                    vu["runs"] = runs = rouges(ecran(), lue, gauche, droite)
                    vu["date"] = date = texte(champ)
                    jour = jour_de(date)
                    if len(runs) != 1:
                        return False
                    jour_vu = int(((runs[0][0] + runs[0][1] + 1) / 2 - ox) // s) - \
                        GRAPHE[0] - GAUCHE_TRACE
                    return jour_vu == jour and (
                        runs[0][0] <= x <= runs[0][1] if x is not None else jour == jour_voulu)

                bon = patience.attend(juste)
                return bon, vu["runs"], vu["date"]

            if not decalage:
                # The window is painted once the chart's plot area shows.
                def peint():
                    largeur, _, pixels = ecran()
                    j = 3 * (lue * largeur + ox + pixel(GRAPHE[0] + 200))
                    return pixels[j:j + 3] == b"\xff\xff\x00"

                attend(peint, 20.0)
                # The seat's keyboard is new to the program, which may lose
                # the first keys while it takes the keymap: typed again
                # until the field reads what was typed.
                for _ in range(3):
                    for (x, y), texte_tape in ((LATITUDE, "48.85"), (DATE, "21/06/2024")):
                        vnc.mouseMove(ox + pixel(x), oy + pixel(y))
                        vnc.mousePress(1)
                        vnc.keyPress("ctrl-a")
                        for c in texte_tape:
                            vnc.keyPress(c)
                    if attend(lambda: texte(champ) == "21/06/2024", RETAPE):
                        break
                vnc.keyPress("enter")
                bon, runs, date = lit(None, 172)
                if not bon:
                    print(f"FAIL wayland {s}: after Return the date field reads {date!r}"
                          f" and the noon row shows red at {runs}", file=sys.stderr)
                    return 1
            premier = ox + premier_pixel_du_point(GRAPHE[0] + GAUCHE_TRACE + PREMIER_JOUR, s)
            dernier = ox + premier_pixel_du_point(GRAPHE[0] + GAUCHE_TRACE + DERNIER_JOUR + 1, s)
            faux = []
            for x in range(premier, dernier + 1):
                vnc.mouseMove(x, ligne)
                vnc.mouseDown(1)
                vnc.pause(PAUSE)
                vnc.mouseMove(x, ligne + 1)
                vnc.pause(PAUSE)
                vnc.mouseUp(1)
                bon, runs, date = lit(x)
                if not bon:
                    faux.append(f"{x}({date}, red {runs})")
            n = dernier - premier + 1
            ou = f"surface's corner at {coin} points, ({ox}, {oy}) device pixels"
            if faux:
                print(f"FAIL wayland {s}: {ou}: {len(faux)} of {n} device columns do not show"
                      f" one marker, of the day in the date field, under the pointer:"
                      f" {' '.join(faux)}", file=sys.stderr)
                statut = 1
            else:
                print(f"ok   wayland {s}: {ou}: one marker, of the day in the date field,"
                      f" under the pointer at all {n} device columns")
    finally:
        vnc.disconnect()
    return statut


if __name__ == "__main__":
    try:
        statut = main()
    finally:
        api.shutdown()
    sys.exit(statut)
