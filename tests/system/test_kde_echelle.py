"""Picks days on the chart of the program under kwin_wayland at the scales
KDE Plasma offers, as a user does: one kwin a scale (tests/system/kwin.py),
its 1920 x 1080 output drawn into a private Xvfb, the scale set with
kscreen-doctor; the pointer and the keyboard through kwin's fake-input
protocol, the window's place from a KWin script (scripts/system/bureau_kde.py),
the picked day read back from the date field over AT-SPI and from the screen.

For each scale: starts the program, types 48.85 and 21/06/2024, presses
Return, then on each device column of days 96 to 107 and 246 to 257 of the
noon row (each to the first column of the day after), with the pointer at
the column's corner and a quarter, a half and three quarters into it, a
column of one stretch and one of the other in turn: presses there, moves one
device pixel down and releases. The date field and the screen must then show
one red marker, of the same day, holding the device pixel on which kwin
draws the cursor's tip (the nearest to the pointer; a pointer within 1/256 of
a point of a pixel's half, where no client can tell the side, is not judged).

Twice: where kwin put the window, and with the window moved so that its
corner lies on whole device pixels. kwin reports the pointer from the
window's exact corner but draws the window at that corner rounded to the
device pixel, and tells no client the rounding: where the corner lies between
device pixels, a pick may be the day one device pixel beside the cursor's,
and only such picks are allowed there, counted in the line. On whole device
pixels, at a scale kwin's scene draws at (bureau_kde.echelle_dessinee), every
pick must be the cursor's.

By default 1, 1.15, 1.25, 1.5, 1.75, 2, 2.35 and 3 (the window's left edge
falls between device pixels where kwin puts it at 1.15, 1.25, 1.75 and
2.35); SOLMARIN_KDE_ECHELLES lists others, "toutes" every one Plasma's
display settings offer, 100% to 300% by 5%. TAILLE_KDE (1920x1080) sets the
output's size. It needs a Qt of 6.5 or later with its Wayland plugin
(Debian 13, scripts/dev/deps.sh kde); elsewhere it skips, saying what is
missing."""
import itertools
import math
import os

import pytest

pytest_plugins = ("kwin",)

DEMANDEES = os.environ.get("SOLMARIN_KDE_ECHELLES", "").split() or "1 1.15 1.25 1.5 1.75 2 2.35 3".split()
ECHELLES = [f"{c / 100:g}" for c in range(100, 305, 5)] if DEMANDEES == ["toutes"] else DEMANDEES
# Two stretches of days, April's and September's, picked in turn so that each
# pick changes the field and its outcome can be waited for; day 200 is picked
# between two picks of one stretch.
ETENDUES = ((96, 107), (246, 257))
REPERE = 200
# Where the pointer goes inside each device column: its corner, then a quarter,
# a half and three quarters in.
DECALAGES = (0, 0.25, 0.5, 0.75)
# Seconds for the field to show a step's outcome: only against a hang. After
# three misses at a scale (a broken scale), the short one.
ATTENTE, ATTENTE_COURTE = 20.0, 0.5


class Places:
    """Where things lie in the window, in points, as the build wrote them
    (disposition.env): the fields' click points, the plot's first column
    and the noon row."""

    def __init__(self, D):
        self.latitude = (D["EDLAT_CLIC_X"], D["EDLAT_CLIC_Y"])
        self.date = (D["EDDAT_CLIC_X"], D["EDDAT_CLIC_Y"])
        self.trace = D["GRAPH_X"] + D["TRACE_GAUCHE"]
        self.midi = D["GRAPH_Y"] + D["LIGNE_MIDI"]


def saisit(s, bureau, champ, coin, P):
    """Types the latitude and the date in the window whose client area lies
    at device pixel coin, and presses Return."""
    from bureau_kde import RETOUR
    from ecran import pixel_dans_le_point
    ox, oy = coin

    def vers(point):  # a device pixel of the output inside that point of the window
        return ox + pixel_dans_le_point(point[0], s), oy + pixel_dans_le_point(point[1], s)

    # kwin gives the seat a pointer and a keyboard once the fake device is
    # made, and the program binds them then.
    bureau.saisit(champ, ((vers(P.date), "21/06/2024"), (vers(P.latitude), "48.85")))
    bureau.frappe(RETOUR)


def pique(s, bureau, champ, bord, etire, P):
    """The picks at scale s, the window's client area drawn from device
    position bord (a fraction, that kwin's scene rounds), etire buffer
    pixels an output pixel (bureau_kde.etirement), the pointer at each of
    DECALAGES into each device column of the stretches of days ETENDUES
    (each to the first column of the day after it): returns {decalage:
    (picks judged, [(x, cursor's pixel, field, red runs) of each wrong
    one])}."""
    from accessibilite import Patience, attend, texte
    from bureau_kde import ecran, pixel_montre
    from ecran import pixel_dans_le_point, pixel_du_graph, pixels_du_curseur, premier_pixel_du_point
    from marqueur import jour_de, rouges

    ox, oy = (math.floor(v + 0.5) for v in bord)
    ligne = oy + pixel_dans_le_point(P.midi, s)
    repere = ox + pixel_dans_le_point(P.trace + REPERE, s)
    # The screen is read four points above the pointer, clear of its cursor.
    lue = oy + pixel_dans_le_point(P.midi - 4, s)
    gauche, droite = ox + pixel_dans_le_point(P.trace, s), ox + pixel_dans_le_point(P.trace + 365, s)

    def colonnes(etendue):  # device columns of a stretch of days, to the next day's first
        return range(ox + premier_pixel_du_point(P.trace + etendue[0], s),
                     ox + premier_pixel_du_point(P.trace + etendue[1] + 1, s) + 1)

    def marque(date, etendue):
        """Whether the noon row shows one red run, among the columns of the
        stretch etendue, of the day of the date field date; its red runs.
        Where kwin's scene draws at another scale than the client's, the
        columns it shows for a buffer pixel vary with what it repaints, by a
        device pixel: there the day is the date field's alone."""
        runs = rouges(ecran(), lue, gauche, droite)
        zone = colonnes(etendue)
        pose = len(runs) == 1 and zone[0] - 2 <= runs[0][0] and runs[0][1] <= zone[-1] + 2
        if pose and etire == 1:
            pose = pixel_du_graph(pixel_montre((runs[0][0] + runs[0][1]) // 2, bord[0], etire), P.trace, s) == \
                jour_de(date)
        return pose, runs

    def cibles(etendue):
        return [(x + d, curseur, etendue)
                for x in colonnes(etendue)
                for d in DECALAGES
                for curseur in [pixels_du_curseur(bureau.position(x + d), bureau.dessinee / 256)]
                if len(curseur) == 1]

    listes = [cibles(e) for e in ETENDUES]
    suite = [c for rang in itertools.zip_longest(*listes) for c in rang if c is not None]
    # The chart is drawn by Return; a pick on it before then does nothing.
    bureau.clic(repere, ligne, 1)
    assert attend(lambda: jour_de(texte(champ)) == REPERE, ATTENTE), \
        f"a pick on day {REPERE} after Return leaves the date field at {texte(champ)!r}"
    bilan = {d: (0, []) for d in DECALAGES}
    patience = Patience(ATTENTE, ATTENTE_COURTE)
    avant, etendue_avant = texte(champ), None
    for position, (curseur,), etendue in suite:
        if etendue == etendue_avant:
            bureau.clic(repere, ligne, 1)
            attend(lambda: jour_de(texte(champ)) == REPERE, patience.secondes)
            avant = texte(champ)
        etendue_avant = etendue
        bureau.clic(position, ligne, 1)
        attend(lambda: texte(champ) != avant, patience.secondes)
        date = avant = texte(champ)
        vu = {}

        def pose():
            vu["pose"], vu["runs"] = marque(date, etendue)
            return vu["pose"]

        patience.attend(pose)
        runs = vu["runs"]
        d = position - math.floor(position)
        juges, faux = bilan[d]
        if not (vu["pose"] and runs[0][0] <= curseur <= runs[0][1]):
            faux.append((math.floor(position), curseur, date, runs))
        bilan[d] = (juges + 1, faux)
    return bilan


def tableau(bilan):
    """wrong/judged at each offset, as text."""
    return ", ".join(f"+{d:g}: {len(faux)}/{juges}" for d, (juges, faux) in bilan.items())


def a_cote(faux, cotes):
    """Of the wrong picks faux, those whose one red marker holds the device
    pixel beside the cursor's on one of the sides cotes (-1, 1)."""
    return [f for f in faux if len(f[3]) == 1 and any(f[3][0][0] <= f[1] + c <= f[3][0][1] for c in cotes)]


@pytest.mark.parametrize("kwin", ECHELLES, indirect=True)
def test_each_pick_is_the_cursors_day_or_beside_it_only_where_kwin_rounds(kwin, lance, programme, disposition,
                                                                           tmp_path):
    from gi.repository import GLib

    from accessibilite import champ_date
    from bureau_kde import Bureau, Fenetres, etirement

    s = kwin.echelle
    P = Places(disposition)
    nom = f"kde {kwin.taille[0]}x{kwin.taille[1]} {s:g}"
    fenetres = Fenetres()
    bureau = None
    echecs = []
    try:
        prog = lance(programme, env={"QT_QPA_PLATFORM": "wayland", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        champ = champ_date()
        assert champ is not None, f"{nom}: no date field on the accessibility bus; the program's log:\n{prog.log()}"
        place = fenetres.place("Solmarin")
        assert place is not None, f"{nom}: kwin shows no window titled Solmarin"
        bureau = Bureau(s, kwin.taille)
        dessinee = bureau.dessinee
        echelle_juste = abs(dessinee - s) < 1e-9
        for sweep in ("placed", "grid"):
            if sweep == "grid":
                # The client area's corner on the device pixel nearest, as a
                # drag of the title bar may leave it.
                place = fenetres.deplace("Solmarin", *(round(v * s) / s for v in place[:2]))
                assert place is not None, f"{nom}: the KWin script does not move the window"
            # kwin's scene draws the window from its corner at the scale it
            # draws at, rounded to the device pixel (QPainter's toRect).
            exact = tuple(v * dessinee for v in place[:2])
            coin = tuple(math.floor(v + 0.5) for v in exact)
            ou = (f"{'where kwin placed it' if sweep == 'placed' else 'moved onto device pixels'},"
                  f" client area at ({place[0]:g}, {place[1]:g}) points, drawn from device"
                  f" ({exact[0]:.3f}, {exact[1]:.3f}) rounded to ({coin[0]}, {coin[1]})"
                  f"{'' if echelle_juste else f', scene at {dessinee:.6f}'}")
            if sweep == "placed":
                saisit(s, bureau, champ, coin, P)
            bilan = pique(s, bureau, champ, exact, etirement(place[2], s, dessinee), P)
            # Where kwin draws the window from a corner it rounded, a pointer
            # reported from the exact corner may pick the day beside the
            # cursor's, and kwin's picture of the buffer drifts across the
            # window by a device pixel either way (at 1.6, September's
            # columns one to the left); where its scene draws at another
            # scale than the client's, the buffer is resampled. There a pick
            # may be the day beside the cursor's, on either side.
            strict = echelle_juste and abs(coin[0] - exact[0]) < 1e-9
            cotes = set() if strict else {-1, 1}
            interdits = []
            for d, (_, faux) in bilan.items():
                permis = a_cote(faux, cotes)
                interdits += [(d,) + f for f in faux if f not in permis]
            ligne = f"{nom}: {ou}: wrong picks/judged {tableau(bilan)}"
            if interdits:
                echecs.append(f"{ligne}; not the day under the cursor's tip"
                              f"{'' if strict else ' nor one beside it'}: "
                              + " ".join(f"{x}+{d:g}(cursor {c}, field {date}, red {runs})"
                                         for d, x, c, date, runs in interdits))
            else:
                print(f"ok   {ligne}" + ("; every one the day under the cursor's tip" if strict else
                                         "; any wrong one the day beside it, where the window's corner"
                                         " or kwin's scene lies between device pixels"), flush=True)
    except RuntimeError as e:
        echecs.append(f"{nom}: {e}")
    except GLib.Error as e:
        echecs.append(f"{nom}: {e.message}")
    finally:
        if bureau is not None:
            bureau.arrete()
        fenetres.arrete()
    assert not echecs, "under kwin_wayland: " + "; ".join(echecs) + \
        f" (the last screen, ecran.ppm, and kwin's and the program's logs: {tmp_path})"
