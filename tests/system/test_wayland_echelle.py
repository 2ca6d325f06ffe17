"""The chart at the fractional scales of Wayland desktops: sway, headless,
its output 1920 x 1080 at 1.25, 1.5, 1.75 and 2, followed by Qt's fractional
scaling; wayvnc gives the seat a pointer and a keyboard in device pixels,
driven with vncdotool, the screen read with grim and the date field over
AT-SPI, as a screen reader reads it.

48.85 and 21/06/2024 typed and Return pressed; then on each device column of
days 96 to 107 of 2024 (to the first column of day 108): a press, a move one
device pixel down and a release; then again with the window one point to the
right, so that its corner falls on another fraction of a device pixel. After
each pick the screen must show exactly one red marker on the chart's noon
row, under the pointer, of the day in the date field; the program writes
nothing meanwhile.

It needs a Qt of 6.5 or later with its Wayland plugin (Debian 13): Debian
12's Qt is skipped, saying so."""
import json
import socket

import pytest

from session import attend as attend_ici, outil, qt_du_programme, qt_sans_echelle_wayland

ECHELLES = (1.25, 1.5, 1.75, 2)
PREMIER_JOUR, DERNIER_JOUR = 96, 107
# Seconds for the screen and the field to show a step's outcome: only against
# a hang. After three misses at a scale (a broken scale), the short one.
ATTENTE, ATTENTE_COURTE = 20.0, 0.5
RETAPE = 3.0  # seconds before typing the inputs again, when keys were lost
PAUSE = 0.05  # between press, move and release, or they arrive as one event
# Qt's own line, not the program's, on a sequence any window may meet:
# QtWayland 6.8 takes a new fractional scale at once and tells the window of
# it through the queue of window-system events, while an update request
# already posted may be delivered first; Qt's check at that delivery then
# finds the window's cached ratio stale, updates it and says so. A bare
# QWidget under this sway wrote it in 7 of 18 starts with Qt 6.8.2, in none
# of 18 with 6.11.2: it passes with a Qt older than 6.11 only.
QT_RAPPORT_EN_RETARD = ("The cached device pixel ratio value was stale on window update.  "
                        "Please file a QTBUG which explains how to reproduce.")
QT_SANS_RAPPORT_EN_RETARD = (6, 11)


@pytest.fixture(scope="module")
def qt_echelle_wayland(programme):
    """Skips, saying why, where the program's Qt cannot follow a fractional
    scale on Wayland: that is the reason to give, whatever else is missing."""
    raison = qt_sans_echelle_wayland(programme)
    if raison:
        pytest.skip(raison)


@pytest.fixture(scope="module")
def vnc_api():
    """vncdotool's API, whose reactor thread runs once a process: shut down
    when the module ends."""
    api = pytest.importorskip("vncdotool.api", reason="vncdotool is not installed")
    yield api
    api.shutdown()


def port_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def port_ouvert(port):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


@pytest.fixture
def bureau_vnc(request, qt_echelle_wayland, programme, sway_accessible):
    """sway at the test's scale with its VNC seat (wayvnc) and the program on
    it, AT-SPI on; yields (scale, session, VNC client, program)."""
    for nom in ("swaymsg", "wayvnc", "grim"):
        outil(nom)
    pytest.importorskip("pyatspi", reason="python3-pyatspi is not installed")
    vnc_api = request.getfixturevalue("vnc_api")
    s = float(request.param)
    session = sway_accessible.demarre(f"xwayland disable\noutput * resolution 1920x1080 scale {s}\n")
    port = port_libre()
    vnc = session.lance_ici("wayvnc", "127.0.0.1", port, nom="wayvnc")
    assert attend_ici(lambda: port_ouvert(port) or not vnc.vivant(), 10, pas=0.05) and vnc.vivant(), \
        f"wayvnc does not listen on port {port} within 10 s; its log:\n{vnc.log()}"
    solmarin = session.lance_ici(programme, env={"QT_QPA_PLATFORM": "wayland",
                                                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    client = vnc_api.connect(f"127.0.0.1::{port}")
    try:
        yield s, session, client, solmarin
    finally:
        client.disconnect()


@pytest.mark.parametrize("bureau_vnc", ECHELLES, indirect=True, ids=str)
def test_each_device_column_picks_the_day_under_the_pointer(bureau_vnc, disposition, programme, tmp_path):
    from accessibilite import Patience, attend, champ_date, texte
    from ecran import lit_ppm, pixel_dans_le_point, premier_pixel_du_point
    from marqueur import jour_de, rouges

    s, session, vnc, solmarin = bureau_vnc
    D = disposition
    LATITUDE = (D["EDLAT_CLIC_X"], D["EDLAT_CLIC_Y"])
    DATE = (D["EDDAT_CLIC_X"], D["EDDAT_CLIC_Y"])
    GRAPHE = (D["GRAPH_X"], D["GRAPH_Y"])
    GAUCHE_TRACE = D["TRACE_GAUCHE"]
    LIGNE_MIDI = D["LIGNE_MIDI"]

    def fenetre():
        """The window's surface corner on the layout, in points, and its
        container's."""
        arbre = json.loads(session.commande("swaymsg", "-t", "get_tree", check=True,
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
        the test's folder as ecran.ppm, to look at after a failure."""
        ppm = session.commande("grim", "-t", "ppm", "-", check=True, capture_output=True).stdout
        (tmp_path / "ecran.ppm").write_bytes(ppm)
        return lit_ppm(ppm)

    champ = champ_date()
    assert champ is not None, f"no date field on the accessibility bus; the program's log:\n{solmarin.log()}"
    position = attend(fenetre, 20.0)
    assert position is not None, "no window in sway's tree"

    def pixel(point):  # a device pixel of the window inside that point
        return pixel_dans_le_point(point, s)

    echecs = []
    patience = Patience(ATTENTE, ATTENTE_COURTE)
    # Where sway centres the window, then one point to the right: the
    # surface's corner falls on two fractions of a device pixel.
    for decalage in (0, 1):
        if decalage:
            conteneur = position[1]
            session.commande("swaymsg", "[title=^Solmarin$]", "move", "position",
                             str(conteneur[0] + decalage), str(conteneur[1]), check=True, capture_output=True)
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
            assert bon, f"at {s}, after Return the date field reads {date!r} and the noon row shows red at " \
                f"{runs}, not one marker of 20/06 (day 172)"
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
            echecs.append(f"{ou}: {len(faux)} of {n} device columns do not show one marker, of the day"
                          f" in the date field, under the pointer: {' '.join(faux)}")
        else:
            print(f"ok   wayland {s}: {ou}: one marker, of the day in the date field,"
                  f" under the pointer at all {n} device columns")
    assert not echecs, f"at {s}: " + "; ".join(echecs)
    assert solmarin.vivant(), f"the program ended during the picks; its log:\n{solmarin.log()}"
    bruit = {QT_RAPPORT_EN_RETARD} if qt_du_programme(programme)[0] < QT_SANS_RAPPORT_EN_RETARD else set()
    ecrites = [l for l in solmarin.log().splitlines() if l.strip() and l.rstrip() not in bruit]
    assert not ecrites, f"the program wrote on Wayland at {s}, where it must write nothing: {ecrites[:5]}"
