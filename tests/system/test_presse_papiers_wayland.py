"""The chart's copies on Wayland as a user meets them: sway headless, Qt's
wayland platform, keys typed through the compositor's virtual keyboard
(wtype), the clipboard read back with wl-paste. 45 and 21/06/2024 typed and
Enter calculates; Tab reaches the chart; Ctrl+C there puts the chart's
picture on the clipboard, the Menu key (its first item selected), Down and
Enter the day's line. Both stay while the program runs; it exits 0 on
SIGTERM while it owns the clipboard, writes nothing, and wl-paste still
answers afterwards."""
import io
import json
import signal
import subprocess

import numpy
import pytest
from PIL import Image

from session import attend, outil

LIGNE = "21/06/2024, latitude 45° nord : Lever 04:12:50, Zénith 12:01:26, Coucher 19:50:01, Durée du jour 15:37:10"
# Column 192 of the chart at 45° N on 21 June 2024, from row 16: navy, the red marker, navy.
COLONNE_DU_JOUR = [(42, (0, 0, 128)), (156, (255, 0, 0)), (42, (0, 0, 128))]


def fenetre_sway(session):
    """The window "Solmarin" in sway's tree, or None."""
    sortie = session.commande("swaymsg", "-t", "get_tree", capture_output=True, text=True).stdout

    def cherche(noeud):
        if noeud.get("name") == "Solmarin":
            return noeud
        for enfant in noeud.get("nodes", []) + noeud.get("floating_nodes", []):
            trouve = cherche(enfant)
            if trouve:
                return trouve
        return None

    try:
        return cherche(json.loads(sortie))
    except ValueError:
        return None


def test_the_charts_picture_and_line_reach_wl_paste_and_stay(sway, programme, disposition):
    for nom in ("swaymsg", "wtype", "wl-paste", "grim"):
        outil(nom)
    session = sway.demarre("output HEADLESS-1 resolution 1024x768\n")

    def par_defaut():
        signal.signal(signal.SIGTERM, signal.SIG_DFL)

    solmarin = session.lance_ici(session.copie(programme), env={"QT_QPA_PLATFORM": "wayland"}, preexec_fn=par_defaut)
    assert attend(lambda: fenetre_sway(session) or not solmarin.vivant(), 30, pas=0.05) and solmarin.vivant(), \
        f"no window \"Solmarin\" shown by sway within 30 s; the program's log:\n{solmarin.log()}"
    assert attend(lambda: (fenetre_sway(session) or {}).get("focused"), 30, pas=0.05), \
        "the window never got the keyboard's focus"

    def wtype(*args):
        # Each wtype is a new virtual keyboard whose keymap the program takes
        # first: a pause before the keys, one key or text a call.
        session.commande("wtype", "-s", "300", "-d", "40", *args, check=True)

    def touches(*noms):
        for nom in noms:
            wtype("-k", nom)

    def colle(cible):
        """The clipboard's content of that type, once it is there."""
        lu = [None]

        def lit():
            r = session.commande("wl-paste", "-n", "-t", cible, capture_output=True, timeout=30)
            lu[0] = r.stdout if r.returncode == 0 and r.stdout else None
            return lu[0]

        attend(lit, 5, pas=0.1)
        return lu[0]

    # The latitude has the focus: 45, then the date (two Tabs), replaced, Enter.
    wtype("45")
    touches("Tab", "Tab")
    wtype("-M", "ctrl", "a", "-m", "ctrl")
    wtype("21/06/2024")
    touches("Return")
    # From the date: the three results, Calculer, the slider, the chart.
    touches(*["Tab"] * 6)
    wtype("-M", "ctrl", "c", "-m", "ctrl")
    png = colle("image/png")
    assert png, "Ctrl+C on the chart put no image/png on the clipboard"
    image = numpy.asarray(Image.open(io.BytesIO(png)).convert("RGB"))
    taille = (image.shape[1], image.shape[0])
    assert taille == (disposition["GRAPH_LARGEUR"], disposition["GRAPH_HAUTEUR"]), \
        f"the copied picture is {taille[0]} x {taille[1]}, not the chart's size"
    colonne = [tuple(int(c) for c in p) for p in image[16:256, 192]]
    suites = []
    for couleur in colonne:
        if suites and suites[-1][1] == couleur:
            suites[-1] = (suites[-1][0] + 1, couleur)
        else:
            suites.append((1, couleur))
    assert suites == COLONNE_DU_JOUR, f"the copied picture's marker column reads {suites}, not {COLONNE_DU_JOUR}"

    # The menu and its second item in one wtype: when a virtual keyboard
    # goes, sway moves the keyboard's focus, which closes an open menu.
    wtype("-k", "Menu", "-s", "400", "-k", "Down", "-s", "200", "-k", "Return")
    ligne = colle("text/plain")
    assert ligne is not None and ligne.decode() == LIGNE, f"wl-paste reads {ligne!r}, not {LIGNE!r}"

    # Still there a while later, the program running on.
    touches("Left")
    assert colle("text/plain") == ligne, "the clipboard lost the line while the program runs"
    assert solmarin.vivant(), f"the program did not stay up:\n{solmarin.log()}"
    solmarin.signale(signal.SIGTERM)
    statut = solmarin.attend_fin(30)
    assert statut == 0, f"exit status {statut} after SIGTERM while owning the clipboard, not 0"
    try:
        session.commande("wl-paste", "-n", "-t", "text/plain", capture_output=True, timeout=30)
    except subprocess.TimeoutExpired:
        pytest.fail("wl-paste hangs once the clipboard's owner has gone")
    # Qt 6.11 warns of a keyboard leave for a surface it had not entered when
    # sway drops one of wtype's virtual keyboards: sway's doing, not the program's.
    ecrites = [l for l in solmarin.log().splitlines()
               if "XDG_RUNTIME_DIR" not in l and "Ignoring unexpected wl_keyboard.leave event" not in l]
    assert not ecrites, f"the program wrote {ecrites}"
