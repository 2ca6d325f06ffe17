#!/usr/bin/python3
"""Qt's own texts in French and the chart's copies, on X as a user meets them:
the fields' context menu and the message box read over AT-SPI and captured
from the screen; the chart's menu (right button, Menu key, Shift+F10) read
over AT-SPI, its results greyed out before a calculation; the picture read
back from the clipboard with xclip as image/png and compared pixel for pixel
with the chart on the screen; the results line read back as text/plain and
compared with the window's fields; the clipboard kept while the program runs;
a program that owns the clipboard closing cleanly; and the program without
Qt's translation file starting as before, silently, in Qt's English.

Run by scripts/system/test-presse-papiers-x11.sh through session-accessible.sh,
which provides the X server, the buses and the program (under a non-French
locale). Screenshots go to $SOLMARIN_CAPTURES if set, else to the scratch
directory.

    presse-papiers.py PROGRAM"""

import os
import shutil
import signal
import subprocess
import sys
from collections import namedtuple
import traceback

import pyatspi

import accessibilite as a
import disposition
from accessibilite import attend, elements_focalises, focalise, montre, sur_focus, tape, texte, touches, tous, \
    verifie

PROGRAMME = sys.argv[1]
# Where the window puts its chart, in points ($DISPOSITION or beside the program).
D = disposition.lit(PROGRAMME)
CAPTURES = os.environ.get("SOLMARIN_CAPTURES") or os.environ["TMPDIR"]
os.makedirs(CAPTURES, exist_ok=True)

MENU_CHAMP = ["Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner"]
MENU_CHAMP_ANGLAIS = ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"]
MENU_GRAPHE = ["Copier le graphique", "Copier les résultats"]
Rectangle = namedtuple("Rectangle", "x y width height")


def applications():
    bureau = pyatspi.Registry.getDesktop(0)
    return [app for app in bureau if app is not None and app.name == "solmarin"]


def application_de(pid):
    for app in applications():
        if app.get_process_id() == pid:
            return app
    return None


def elements(menu):
    """The menu's items: name, enabled, and the centre of each on the screen."""
    liste = []
    for o in menu:
        if o is None or o.getRole() == pyatspi.ROLE_SEPARATOR:
            continue
        e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        liste.append((o.name, o.getState().contains(pyatspi.STATE_ENABLED),
                      (e.x + e.width // 2, e.y + e.height // 2)))
    return liste


def capture(nom):
    chemin = os.path.join(CAPTURES, nom)
    subprocess.run(["import", "-window", "root", chemin], check=True)
    print(f"      screenshot {chemin}", flush=True)
    return chemin


def clic(x, y, bouton=1):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(bouton)], check=True)
    a.pompe(0.3)


def centre(objet):
    e = objet.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


def presse_papiers(cible):
    """The clipboard's content for one target, as xclip reads it; None if none."""
    r = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", cible],
                       capture_output=True, timeout=30)
    return r.stdout if r.returncode == 0 else None


def code_de_touche(nom):
    """The keycode whose first keysym is nom, for xdotool: given the keysym
    F10, xdotool 3.20160805 holds Alt with it under xkb-data 2.48, whose F10
    key has an extra level for Ctrl+Alt."""
    for ligne in subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True,
                                check=True).stdout.splitlines():
        code, _, symboles = ligne.partition("=")
        if symboles.split()[:1] == [nom]:
            return code.split()[1]
    raise SystemExit(f"no key gives {nom} in the server's keymap")


def cibles():
    t = presse_papiers("TARGETS")
    return t.decode().split() if t else []


def image_egale_a_l_ecran(png, e, quoi):
    """The PNG's pixels against the screen's in rectangle e (x, y, width, height)."""
    copie = os.path.join(os.environ["TMPDIR"], "copie.png")
    ecran = os.path.join(os.environ["TMPDIR"], "ecran.png")
    with open(copie, "wb") as f:
        f.write(png)
    subprocess.run(["import", "-window", "root", "-crop", f"{e.width}x{e.height}+{e.x}+{e.y}",
                    "+repage", ecran], check=True)
    taille = subprocess.run(["identify", "-format", "%wx%h", copie], capture_output=True,
                            text=True).stdout
    # compare prints the number of differing pixels on stderr; ImageMagick
    # 7.1.2 adds the normalised figure in brackets after it: "0 (0)".
    r = subprocess.run(["compare", "-metric", "AE", copie, ecran, "null:"], capture_output=True, text=True)
    verifie(taille == f"{D['GRAPH_LARGEUR']}x{D['GRAPH_HAUTEUR']}" and r.stderr.split()[:1] == ["0"],
            f"{quoi}: the image/png read with xclip is {taille}, and {r.stderr.strip()} of its pixels "
            f"differ from the chart's on the screen")


def latitude_parlee(champ):
    """The latitude field's number as screen readers hear it: 48,85° nord."""
    d = round(float(champ) * 100) / 100
    if d == 0:
        return "0°"
    nombre = f"{abs(d):.2f}".rstrip("0").rstrip(".").replace(".", ",")
    return f"{nombre}° {'nord' if d > 0 else 'sud'}"


def boite_message(app):
    """The message box, once it is there whole."""
    try:
        for o in app:
            if o is not None and o.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                if any(b.getRole() == pyatspi.ROLE_PUSH_BUTTON for b in tous(o)):
                    return o
    except Exception:  # the tree changing under the walk
        pass
    return None


def ligne_des_champs(par_nom):
    date = texte(par_nom["Date"])
    lat = latitude_parlee(texte(par_nom["Latitude"]))
    ls, zs, cs, dj = (texte(par_nom[n]) for n in
                      ("Lever du soleil", "Zénith du soleil", "Coucher du soleil", "Durée du jour"))
    return f"{date}, latitude {lat} : Lever {ls}, Zénith {zs}, Coucher {cs}, Durée du jour {dj}"


def ouvre_menu(comment, quoi, premier_choisi=False):
    """Opens a menu and moves to its first item with Down, as Orca's users
    do, unless the menu selects it itself: a popup menu is not among the
    application's children, its items reach screen readers as they get the
    focus. The menu, or None."""
    del elements_focalises[:]
    comment()
    a.pompe(0.3)
    if not premier_choisi:
        touches("Down")
    ok = attend(lambda: elements_focalises, 10.0)
    verifie(ok, f"{quoi} opens a menu whose first item gets the focus"
            + (" without a key more" if premier_choisi else "")
            + (f" ({elements_focalises[-1].name!r})" if ok else ""))
    return elements_focalises[-1].parent if ok else None


def ferme_menu(menu, quoi):
    touches("Escape")
    verifie(attend(lambda: not montre(menu)), f"Escape closes the menu ({quoi})")


def menu_du_champ(champ, attendus, image, quoi):
    """Types into the field, opens its context menu with the right button and
    reads the items' names, which screen readers read with the keys after a
    tab; takes a screenshot of it."""
    clic(*centre(champ))
    touches("ctrl+a")
    tape("abc")  # with text, Select All can take the focus
    menu = ouvre_menu(lambda: clic(*centre(champ), 3), f"{quoi}: a right click")
    if menu is None:
        return
    noms = [n for n, _, _ in elements(menu)]
    verifie([n.split("\t")[0] for n in noms] == attendus, f"{quoi} reads {noms}")
    capture(image)
    ferme_menu(menu, quoi)


def demarre(programme, journal):
    """Another instance of the program; its pid and window once mapped."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    p = subprocess.Popen([programme], stdout=journal, stderr=subprocess.STDOUT, env=env)
    r = subprocess.run(["xdotool", "search", "--sync", "--all", "--onlyvisible", "--pid", str(p.pid),
                        "--name", "^Solmarin$"], capture_output=True, text=True, timeout=60)
    return p, r.stdout.split()[0] if r.stdout.split() else None


def principal():
    if not attend(lambda: len(applications()) == 1, 20.0):
        verifie(False, "the program appears on the accessibility bus")
        return
    app = applications()[0]
    pyatspi.Registry.registerEventListener(sur_focus, "object:state-changed:focused")
    fenetre = [o for o in app if o is not None][0]
    par_nom = {}
    for o in tous(fenetre):
        par_nom.setdefault(o.name, o)
    graph = par_nom["Graphique jour et nuit"]
    lat, dat = par_nom["Latitude"], par_nom["Date"]
    a.focalise_x()
    capture("fenetre-au-depart.png")

    # Before any calculation: the results item greyed out, the picture the empty frame.
    menu = ouvre_menu(lambda: clic(*centre(graph), 3), "a right click on the empty chart")
    if menu is not None:
        vu = elements(menu)
        verifie([(n, e) for n, e, _ in vu] == [(MENU_GRAPHE[0], True), (MENU_GRAPHE[1], False)],
                f"the chart's menu before a calculation reads {[(n, e) for n, e, _ in vu]}")
        capture("menu-graphique-vide.png")
        ferme_menu(menu, "empty chart")
    verifie(attend(lambda: focalise(fenetre) == graph), "the right click gave the chart the focus")
    touches("ctrl+c")
    png = presse_papiers("image/png")
    verifie(png is not None, f"Ctrl+C on the empty chart: the clipboard offers image/png ({cibles()[:4]}...)")
    if png is not None:
        image_egale_a_l_ecran(png, graph.queryComponent().getExtents(pyatspi.DESKTOP_COORDS),
                              "the empty frame")

    # The fields' context menu, in Qt's French, on a field with text.
    menu_du_champ(lat, MENU_CHAMP, "menu-champ.png", "the field's context menu")

    # The message box and its button.
    touches("Return")
    verifie(attend(lambda: boite_message(app) is not None), "a bad latitude opens the message box")
    boite = boite_message(app)
    if boite is not None:
        boutons = [o for o in tous(boite) if o.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        noms = [b.name for b in boutons]
        actions = []
        for b in boutons:
            act = b.queryAction()
            actions += [act.getName(i) for i in range(act.nActions)]
        verifie(noms == ["OK"], f"the message box's button reads {noms}, its actions {actions}")
        capture("boite-message.png")
        touches("Return")
        attend(lambda: boite_message(app) is None)
    a.focalise_x()

    # A calculation, then the chart's menu from the right button.
    clic(*centre(lat))
    touches("ctrl+a")
    tape("48.85")
    clic(*centre(dat))
    touches("ctrl+a")
    tape("21/06/2024")
    touches("Return")
    verifie(attend(lambda: texte(par_nom["Durée du jour"]) != ""), "Enter in edDat calculates")
    e = graph.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    avant = ligne_des_champs(par_nom)
    menu = ouvre_menu(lambda: clic(e.x + 100, e.y + 100, 3), "a right click on the chart")
    if menu is not None:
        vu = elements(menu)
        verifie([(n, e) for n, e, _ in vu] == [(MENU_GRAPHE[0], True), (MENU_GRAPHE[1], True)],
                f"the chart's menu after a calculation reads {[(n, e) for n, e, _ in vu]}")
        capture("menu-graphique.png")
        verifie(ligne_des_champs(par_nom) == avant, "the right click picked no day")
        clic(*vu[1][2])  # Copier les résultats
        verifie(attend(lambda: not montre(menu)), "choosing an item closes the menu")
    attendu = ligne_des_champs(par_nom)
    verifie("text/plain" in cibles(), f"the clipboard offers text/plain ({cibles()[:6]}...)")
    copie = presse_papiers("text/plain")
    copie = copie.decode() if copie is not None else None
    print(f"      copied line: {copie!r}", flush=True)
    verifie(copie == attendu, f"the text/plain read with xclip is the window's fields: {copie!r}, "
            f"expected {attendu!r}")

    # The keys of the focused chart.
    verifie(attend(lambda: focalise(fenetre) == graph), "the chart has the focus")
    for touche, xdotool in (("Menu", "Menu"), ("shift+F10", f"shift+{code_de_touche('F10')}")):
        menu = ouvre_menu(lambda t=xdotool: touches(t), touche, premier_choisi=True)
        if menu is not None:
            noms = [n for n, _, _ in elements(menu)]
            verifie(noms == MENU_GRAPHE, f"{touche}: the chart's menu reads {noms}")
            if touche == "Menu":
                capture("menu-graphique-clavier.png")
            ferme_menu(menu, touche)
    touches("ctrl+c")
    png = presse_papiers("image/png")
    verifie(png is not None, "Ctrl+C on the chart: the clipboard offers image/png")
    if png is not None:
        image_egale_a_l_ecran(png, graph.queryComponent().getExtents(pyatspi.DESKTOP_COORDS),
                              "the plot with its marker")

    # The clipboard keeps what was copied while the program runs on: a drag
    # to another day changes the window, not the copied picture.
    subprocess.run(["xdotool", "mousemove", "--sync", str(e.x + 60), str(e.y + 100), "mousedown", "1",
                    "mousemove", "--sync", str(e.x + 80), str(e.y + 100), "mouseup", "1"], check=True)
    verifie(attend(lambda: texte(dat) != "21/06/2024"), f"a left drag picks another day ({texte(dat)})")
    verifie(presse_papiers("image/png") == png, "after the drag the clipboard still holds the copied picture")

    # Without Qt's translation file: a copy of the program whose qt.conf
    # points Qt's translations to an empty folder.
    dossier = os.path.join(os.environ["TMPDIR"], "sans-traduction")
    os.makedirs(os.path.join(dossier, "vide"), exist_ok=True)
    copie_prog = os.path.join(dossier, "solmarin")
    shutil.copy(PROGRAMME, copie_prog)
    chemins = subprocess.run(["qtpaths6", "--query"], capture_output=True, text=True, check=True).stdout
    requete = dict(l.split(":", 1) for l in chemins.splitlines() if ":" in l)
    with open(os.path.join(dossier, "qt.conf"), "w") as f:
        f.write("[Paths]\nPrefix=/usr\n"
                f"Plugins={requete['QT_INSTALL_PLUGINS']}\n"
                f"Translations={os.path.join(dossier, 'vide')}\n")
    journal_chemin = os.path.join(os.environ["TMPDIR"], "sans-traduction.log")
    with open(journal_chemin, "w") as journal:
        p, fen = demarre(copie_prog, journal)
    verifie(fen is not None, "without the translation file the window maps")
    autre = None
    if fen is not None and attend(lambda: application_de(p.pid) is not None, 20.0):
        autre = application_de(p.pid)
        champ = [o for o in tous(autre) if o.name == "Latitude" and o.getRole() == pyatspi.ROLE_TEXT][0]
        # Away from the first window, which opened at the same place.
        subprocess.run(["xdotool", "windowmove", "--sync", fen, "0", "0", "windowraise", fen], check=True)
        attend(lambda: champ.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x < 300)
        menu_du_champ(champ, MENU_CHAMP_ANGLAIS, "menu-champ-sans-traduction.png",
                      "without the file, the field's menu in Qt's English")

    # That program owns the clipboard when it closes, as a session ends it.
    if fen is not None:
        subprocess.run(["xdotool", "windowfocus", "--sync", fen], check=True)
        graph2 = [o for o in tous(autre) if o.name == "Graphique jour et nuit"][0] if autre else None
        # Where the window is now, from the X server, and its chart in it.
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", fen], capture_output=True,
                             text=True, check=True).stdout
        g = dict(l.split("=", 1) for l in geo.split())
        rect2 = Rectangle(int(g["X"]) + D["GRAPH_X"], int(g["Y"]) + D["GRAPH_Y"], D["GRAPH_LARGEUR"],
                          D["GRAPH_HAUTEUR"])
        if graph2 is not None:
            clic(rect2.x + 192, rect2.y + 132)
        touches("ctrl+c")
        png = presse_papiers("image/png")
        verifie(png is not None, "the second program owns the clipboard")
        if png is not None and graph2 is not None:
            image_egale_a_l_ecran(png, rect2, "the second program's empty frame")
        p.send_signal(signal.SIGTERM)
        try:
            statut = p.wait(timeout=60)
        except subprocess.TimeoutExpired:
            p.kill()
            statut = "none within 60 s"
        verifie(statut == 0, f"closed while it owns the clipboard, it exits with status {statut}")
        with open(journal_chemin) as f:
            # Qt 6.8 warns when this test's AT-SPI client asks about an
            # object that has gone (a closed menu's item), and Qt 6.11 when
            # at-spi2 2.62 asks for a bus address Qt does not give: the
            # client's doing, not the program's output.
            etrangeres = ("XDG_RUNTIME_DIR", "Could not find accessible on path",
                          'does not implement "GetApplicationBusAddress"')
            sortie = [l for l in f.read().splitlines() if not any(e in l for e in etrangeres)]
        verifie(not sortie, f"and writes nothing, translation file missing included {sortie}")
        try:
            r = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "image/png"],
                               capture_output=True, timeout=30)
            # No clipboard manager runs here to take the content over.
            verifie(not r.stdout, f"the clipboard is then empty, and xclip answers (status "
                    f"{r.returncode}, {r.stderr.decode().strip()!r})")
        except subprocess.TimeoutExpired:
            verifie(False, "xclip answers once the clipboard's owner has gone")
    verifie(len(applications()) == 1 and applications()[0] == app, "the first program still runs")


if __name__ == "__main__":
    try:
        principal()
    except Exception as ex:  # report, then fail
        traceback.print_exc()
        verifie(False, f"exception {type(ex).__name__}: {ex}")
    print("clipboard on X: " + ("all checks passed" if not a.echecs else f"{len(a.echecs)} failed"))
    sys.exit(1 if a.echecs else 0)
