"""Picks days on the chart of the program under gnome-shell, headless on
Wayland, at the scales mutter offers for its virtual monitor, as a user
does: the scale set through org.gnome.Mutter.DisplayConfig, the pointer and
the keyboard through org.gnome.Mutter.RemoteDesktop on a ScreenCast stream of
the monitor (positions are the monitor's device pixels), the screen read back
through org.gnome.Shell.Screenshot and the date field over AT-SPI.

For each scale: starts the program, types 48.85 and 21/06/2024, presses
Return, then on each device column of days 96 to 107 (to the first column of
day 108), with the pointer on the column's corner, and on those of days 96
to 101 a quarter, a half and three quarters into it too (the remote-desktop
pointer takes fractions of a device pixel): presses, moves one device pixel
down and releases. After each pick the screen must show exactly one red
marker on the chart's noon row, of the day in the date field, under the
device pixel nearest to the pointer, where the cursor's tip is drawn (on a
pixel's half, either of the two).

By default 1920 x 1080 at three scales mutter offers there (see choisies):
the fractional one nearest 1.5, the largest fractional one and 2 (1.5, 2.308
and 2 on mutter 48; 1.5, 1.667 and 2 on mutter 50);
SOLMARIN_GNOME_ECHELLES=toutes runs every scale mutter offers at 1920 x 1080
and 3000 x 2000, a longer run; SOLMARIN_GNOME_ECHELLES="1.5 2" those scales
only (one mutter does not offer fails), and SOLMARIN_GNOME_TAILLES
("3000x2000") other monitor sizes. The screen of each scale's first wrong
pick is kept in the test's folder (ecran-faux-SCALE.png)."""
import os
import shutil

import pytest

from accessibilite import Patience, attend, texte
from ecran import bord, pixel_dans_le_point, pixel_du_graph_reechantillonne, pixels_du_curseur, \
    premier_pixel_du_point
from marqueur import PointeurAbsent, centre_du_rouge, jour_de, rouges, sous_le_rouge

PREMIER_JOUR, DERNIER_JOUR = 96, 107
# Fractions of a device pixel the pointer goes to inside a column, and the
# last day whose columns get them all; the others get the corner only.
DECALAGES, DERNIER_JOUR_DECALE = (0, 0.25, 0.5, 0.75), 101
JAUNE = (255, 255, 0)  # daylight on the plot
# Seconds for the screen and the field to show a step's outcome: only against
# a hang. After three misses at a scale (a broken scale), the short one.
ATTENTE, ATTENTE_COURTE = 20.0, 0.5
RETAPE = 3.0  # seconds before a click or the inputs are tried again
# mutter sometimes never gives the window the pointer, whatever the load,
# for the whole life of one gnome-shell: the scales it did not reach run
# again under a new one, three gnome-shells at most.
ESSAIS = 3
DEMANDEES = os.environ.get("SOLMARIN_GNOME_ECHELLES", "")
TAILLES = os.environ.get("SOLMARIN_GNOME_TAILLES", "").split() or \
    (["1920x1080", "3000x2000"] if DEMANDEES == "toutes" else ["1920x1080"])


def places(D):
    """Where things lie in the window, in points, as the build wrote them:
    the latitude and date fields' click points, the chart's left edge, the
    plot's left margin and the noon row."""
    return ((D["EDLAT_CLIC_X"], D["EDLAT_CLIC_Y"]), (D["EDDAT_CLIC_X"], D["EDDAT_CLIC_Y"]), D["GRAPH_X"],
            D["TRACE_GAUCHE"], D["GRAPH_Y"] + D["LIGNE_MIDI"])


def trace(image, s):
    """The plot on the screen, in device pixels: its left edge (where the
    first row holding a long run of daylight starts) and the noon row (the
    middle of day 100's daylight). None while the window is not painted."""
    from bureau_gnome import couleur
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


def pique(s, bureau, champ, D):
    """The picks at scale s with the pointer and keyboard of bureau, on the
    window whose places are D; returns (wrong picks, number of columns,
    where)."""
    from bureau_gnome import RETOUR, ecran
    LATITUDE, DATE, GRAPHE_X, GAUCHE_TRACE, MIDI = places(D)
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


@pytest.mark.parametrize("taille", TAILLES)
def test_each_pick_shows_the_day_under_the_cursors_tip_at_mutters_scales(taille, gnome, lance, programme,
                                                                          disposition, tmp_path):
    from gi.repository import GLib

    from accessibilite import champ_date
    from bureau_gnome import Bureau, attend_hors_apercu, autorise_captures, met_echelle, moniteur

    demandees = DEMANDEES.split() or ["quelques"]
    echecs, reste, offertes = [], None, None
    for essai in range(1, ESSAIS + 1):
        gnome(taille)
        autorise_captures()
        _, connecteur, _, largeur, hauteur, offertes = moniteur()
        if reste is None:
            reste, absentes = choisies(offertes, demandees)
            echecs += [f"{taille} {a}: mutter does not offer this scale ({offertes})" for a in absentes]
        print(f"gnome {largeur}x{hauteur}: mutter offers the scales {' '.join(f'{e:g}' for e in offertes)}")
        a_refaire = []
        for s in reste:
            try:
                met_echelle(s)
            except GLib.Error as e:
                # mutter 48 offers 3.003 for 3000 x 2000, then refuses it: the
                # logical size it gives is not whole.
                print(f"skip gnome {taille} {s:g}: mutter refuses the scale it offers: {e.message}")
                continue
            bureau = prog = None
            try:
                # The pointer exists before the window, away from it.
                bureau = Bureau(connecteur)
                prog = lance(programme, env={"QT_QPA_PLATFORM": "wayland", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"},
                             nom=f"programme-{s:g}")
                champ = champ_date()
                if champ is None:
                    raise RuntimeError(f"no date field on the accessibility bus; the program's log:\n{prog.log()}")
                attend_hors_apercu()
                faux, n, ou = pique(s, bureau, champ, disposition)
                if faux:
                    echecs.append(f"{taille} {s:g}: {ou}: {len(faux)} of {n} picks do not show one marker,"
                                  f" of the day in the date field, under the pointer: {' '.join(faux)}"
                                  f" (the screens: {tmp_path})")
                else:
                    print(f"ok   gnome {taille} {s:g}: {ou}: one marker, of the day in the date field,"
                          f" under the pointer at all {n} picks")
            except PointeurAbsent as e:
                if essai < ESSAIS:
                    print(f"     gnome {taille} {s:g}: {e}; again under a new gnome-shell")
                    a_refaire.append(s)
                else:
                    echecs.append(f"{taille} {s:g}: {e}, under {ESSAIS} gnome-shells")
            except (RuntimeError, GLib.Error) as e:
                echecs.append(f"{taille} {s:g}: {e}")
            finally:
                if prog is not None:
                    prog.termine()
                if bureau is not None:
                    bureau.arrete()
        reste = a_refaire
        if not reste:
            break
    assert not echecs, "under gnome-shell: " + "; ".join(echecs)
