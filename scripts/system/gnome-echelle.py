#!/usr/bin/python3
"""Picks days on the chart of the program under gnome-shell, headless on
Wayland, at the scales mutter offers for its virtual monitor, as a user
does: the scale set through org.gnome.Mutter.DisplayConfig, the pointer and
the keyboard through org.gnome.Mutter.RemoteDesktop on a ScreenCast stream of
the monitor (positions are the monitor's device pixels), the screen read back
through org.gnome.Shell.Screenshot and the date field over AT-SPI. Used by
scripts/system/test-gnome-echelle.sh, inside the session it starts, with
gnome-shell running.

  gnome-echelle.py PROGRAM LOG SCALE...
      SCALE: a scale mutter offers, to 1/1000 (1.739 is 1.7391304...), and
      one it does not offer fails; or "toutes", every scale it offers for
      the monitor; or "quelques", three of them (see choisies).

For each scale: starts PROGRAM, types 48.85 and 21/06/2024, presses Return,
then on each device column of days 96 to 107 (to the first column of day
108), with the pointer on the column's corner, and on those of days 96 to
101 a quarter, a half and three quarters into it too (the remote-desktop
pointer takes fractions of a device pixel): presses, moves one device pixel
down and releases. After each pick the screen must show exactly one red
marker on the chart's noon row, of the day in the date field, under the
device pixel nearest to the pointer, where the cursor's tip is drawn (on a
pixel's half, either of the two). Prints one line per scale, with the wrong
picks at each offset; exit status 1 if any pick is wrong.
"""
import os
import shutil
import subprocess
import sys

from gi.repository import GLib

from accessibilite import Patience, attend, champ_date, texte
from bureau_gnome import RETOUR, Bureau, attend_hors_apercu, autorise_captures, couleur, \
    ecran, met_echelle, moniteur
import disposition
from ecran import bord, pixel_dans_le_point, pixel_du_graph_reechantillonne, pixels_du_curseur, \
    premier_pixel_du_point
from marqueur import PointeurAbsent, centre_du_rouge, jour_de, rouges, sous_le_rouge

# Where things lie in the window, in points, as the build wrote them beside
# the program (or in $DISPOSITION).
D = disposition.lit(sys.argv[1] if len(sys.argv) > 1 else None)
LATITUDE = (D["EDLAT_CLIC_X"], D["EDLAT_CLIC_Y"])
DATE = (D["EDDAT_CLIC_X"], D["EDDAT_CLIC_Y"])
GRAPHE_X = D["GRAPH_X"]
GAUCHE_TRACE = D["TRACE_GAUCHE"]
PREMIER_JOUR, DERNIER_JOUR = 96, 107
# Fractions of a device pixel the pointer goes to inside a column, and the
# last day whose columns get them all; the others get the corner only.
DECALAGES, DERNIER_JOUR_DECALE = (0, 0.25, 0.5, 0.75), 101
JAUNE = (255, 255, 0)  # daylight on the plot
MIDI = D["GRAPH_Y"] + D["LIGNE_MIDI"]  # the noon row, in points of the window
# Seconds for the screen and the field to show a step's outcome: only against
# a hang. After three misses at a scale (a broken scale), the short one.
ATTENTE, ATTENTE_COURTE = 20.0, 0.5
RETAPE = 3.0  # seconds before a click or the inputs are tried again


def trace(image, s):
    """The plot on the screen, in device pixels: its left edge (where the
    first row holding a long run of daylight starts) and the noon row (the
    middle of day 100's daylight). None while the window is not painted."""
    largeur, hauteur, pixels = image
    jaune = bytes(JAUNE) * 100
    for y in range(0, hauteur, 4):
        i = pixels.find(jaune, 3 * y * largeur, 3 * (y + 1) * largeur)
        while i >= 0 and i % 3:
            i = pixels.find(jaune, i + 1, 3 * (y + 1) * largeur)
        if i >= 0:
            gauche = i // 3 - y * largeur
            colonne = gauche + pixel_dans_le_point(100, s)
            jours = [y for y in range(hauteur) if couleur(image, colonne, y) == JAUNE]
            return gauche, (jours[0] + jours[-1]) // 2
    return None


def pique(s, bureau, champ):
    """The picks at scale s with the pointer and keyboard of bureau; returns
    (wrong picks, number of columns, where)."""
    def repere_sur(image):
        repere = trace(image, s)
        return repere and (repere, image)

    vu = attend(lambda: repere_sur(ecran()), 20.0)
    if not vu:
        raise RuntimeError("no chart on the screen")
    (gauche, ligne), image = vu
    # The day a red run shows: the window's grid at the scale it paints at
    # (the fractional-scale protocol's nearest 1/120), which mutter resamples
    # to the monitor's, from where the plot's left edge begins to a fraction
    # of a device pixel, at the run's centre weighted by its red. It must be
    # the date field's day.
    debut_trace = bord(image, gauche, ligne)
    decalage = gauche - premier_pixel_du_point(GRAPHE_X + GAUCHE_TRACE, s)

    def jour_vu(image, debut, fin):
        return pixel_du_graph_reechantillonne(centre_du_rouge(image, lue, debut, fin), debut_trace,
                                              GRAPHE_X + GAUCHE_TRACE, s)

    # The window's corner in device pixels, near enough to aim at its fields,
    # and the plot's columns.
    ox, oy = decalage, ligne - pixel_dans_le_point(MIDI, s)

    def colonne(point):  # the first device column of that point of the window
        return decalage + premier_pixel_du_point(point, s)

    patience = Patience(ATTENTE, ATTENTE_COURTE)
    # The screen is read four points above the pointer, clear of the cursor.
    lue = oy + pixel_dans_le_point(MIDI - 4, s)

    def lit(x, jour_voulu=None):
        """Reads until one red run lies under the cursor's tip for a pointer at
        device position x (one of ecran.pixels_du_curseur, under the red as
        marqueur.sous_le_rouge judges it) and is of the date field's day (or,
        without x, of jour_voulu)."""
        vu = {}

        def juste():
            image = ecran()
            vu["runs"] = runs = rouges(image, lue, gauche, colonne(GRAPHE_X + GAUCHE_TRACE + 366))
            vu["date"] = date = texte(champ)
            jour = jour_de(date)
            return len(runs) == 1 and jour == jour_vu(image, *runs[0]) and \
                (any(sous_le_rouge(image, lue, *runs[0], p) for p in pixels_du_curseur(x))
                 if x is not None else jour == jour_voulu)

        bon = patience.attend(juste)
        return bon, vu["runs"], vu["date"]

    def vers(point):  # a device pixel of the monitor inside that point of the window
        return ox + pixel_dans_le_point(point[0], s), oy + pixel_dans_le_point(point[1], s)

    # The pointer enters the window (see Bureau), then the inputs are typed.
    bureau.saisit(champ, ((vers(DATE), "21/06/2024"), (vers(LATITUDE), "48.85")), bureau.entre, RETAPE)
    bureau.frappe(RETOUR)
    bon, runs, date = lit(None, 172)
    if not bon:
        raise RuntimeError(f"after Return the date field reads {date!r} and the noon row shows red at {runs}")
    premier = colonne(GRAPHE_X + GAUCHE_TRACE + PREMIER_JOUR)
    dernier = colonne(GRAPHE_X + GAUCHE_TRACE + DERNIER_JOUR + 1)
    dernier_decale = colonne(GRAPHE_X + GAUCHE_TRACE + DERNIER_JOUR_DECALE + 1)
    faux = []
    essais = {d: [0, 0] for d in DECALAGES}  # wrong, tried
    for x in range(premier, dernier + 1):
        for d in DECALAGES if x <= dernier_decale else (0,):
            bureau.clic(x + d, ligne, 1)
            bon, runs, date = lit(x + d)
            essais[d][1] += 1
            if not bon:
                essais[d][0] += 1
                faux.append(f"{x}+{d:g}({date}, red {runs})")
                if len(faux) == 1:  # the screen of the first wrong pick, to look at
                    shutil.copy(os.path.join(os.environ.get("TMPDIR", "/tmp"), "ecran.png"),
                                os.path.join(os.environ.get("TMPDIR", "/tmp"), f"ecran-faux-{s:.4g}.png"))
    tableau = ", ".join(f"+{d:g}: {m}/{n}" for d, (m, n) in essais.items())
    return faux, sum(n for _, n in essais.values()), \
        f"plot's left edge at device column {gauche}, noon row {ligne}, wrong/tried {tableau}"


def choisies(offertes, demandees):
    """The scales to run among those mutter offers, and those asked for that
    it does not offer. "toutes": every one. "quelques": the fractional one
    nearest 1.5 (the commonest, whose points start on half device pixels),
    the largest fractional one (the most device pixels a point, over the
    longest run of points before the grids meet again) and 2, the integer
    one beside them. Otherwise the scales listed, to 1/1000."""
    if demandees == ["toutes"]:
        return offertes, []
    if demandees == ["quelques"]:
        fractionnaires = [e for e in offertes if abs(e - round(e)) > 1e-3]
        voulues = {e for e in offertes if abs(e - 2) < 1e-3}
        if fractionnaires:
            voulues |= {min(fractionnaires, key=lambda e: abs(e - 1.5)), max(fractionnaires)}
        return sorted(voulues), []
    pres = [e for e in offertes if any(abs(e - float(a)) < 1e-3 for a in demandees)]
    return pres, [a for a in demandees if not any(abs(e - float(a)) < 1e-3 for e in offertes)]


def main():
    programme, journal = sys.argv[1], sys.argv[2]
    autorise_captures()
    _, connecteur, _, largeur, hauteur, offertes = moniteur()
    echelles, absentes = choisies(offertes, sys.argv[3:])
    print(f"gnome {largeur}x{hauteur}: mutter offers the scales {' '.join(f'{e:g}' for e in offertes)}",
          flush=True)
    statut = 0
    for a in absentes:
        print(f"FAIL gnome {largeur}x{hauteur} {a}: mutter does not offer this scale", file=sys.stderr, flush=True)
        statut = 1
    # With SOLMARIN_GNOME_A_REFAIRE=FILE, a scale where the pointer never
    # reached the window is written to FILE, for a new gnome-shell to run.
    a_refaire = os.environ.get("SOLMARIN_GNOME_A_REFAIRE")
    for s in echelles:
        try:
            met_echelle(s)
        except GLib.Error as e:
            # mutter 48 offers 3.003 for 3000 x 2000, then refuses it: the
            # logical size it gives is not whole.
            print(f"skip gnome {largeur}x{hauteur} {s:g}: mutter refuses the scale it offers: {e.message}",
                  flush=True)
            continue
        bureau = prog = None
        try:
            # The pointer exists before the window, away from it.
            bureau = Bureau(connecteur)
            with open(journal, "a") as j:
                prog = subprocess.Popen([programme], stdout=j, stderr=subprocess.STDOUT,
                                        env=dict(os.environ, QT_QPA_PLATFORM="wayland",
                                                 QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
            champ = champ_date()
            if champ is None:
                raise RuntimeError("no date field on the accessibility bus")
            attend_hors_apercu()
            faux, n, ou = pique(s, bureau, champ)
            if faux:
                print(f"FAIL gnome {largeur}x{hauteur} {s:g}: {ou}: {len(faux)} of {n} picks do not"
                      f" show one marker, of the day in the date field, under the pointer: {' '.join(faux)}",
                      file=sys.stderr, flush=True)
                statut = 1
            else:
                print(f"ok   gnome {largeur}x{hauteur} {s:g}: {ou}: one marker, of the day in the date field,"
                      f" under the pointer at all {n} picks", flush=True)
        except PointeurAbsent as e:
            if a_refaire:
                print(f"     gnome {largeur}x{hauteur} {s:g}: {e}; again under a new gnome-shell", flush=True)
                with open(a_refaire, "a") as f:
                    f.write(f"{s!r}\n")
            else:
                print(f"FAIL gnome {largeur}x{hauteur} {s:g}: {e}", file=sys.stderr, flush=True)
                statut = 1
        except (RuntimeError, GLib.Error) as e:
            print(f"FAIL gnome {largeur}x{hauteur} {s:g}: {e}", file=sys.stderr, flush=True)
            statut = 1
        finally:
            if prog is not None:
                prog.terminate()
                prog.wait()
            if bureau is not None:
                bureau.arrete()
    return statut


if __name__ == "__main__":
    sys.exit(main())
