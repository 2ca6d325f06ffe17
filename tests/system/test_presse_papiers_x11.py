"""Qt's own texts in French and the chart's copies on X, as a user meets
them, with the program under an English locale (the French is the
program's own choice): the fields' context menu and the message box read
over AT-SPI; the chart's menu (right button, Menu key, Shift+F10), its
results greyed out before a calculation; the picture read back from the
clipboard with xclip as image/png and compared pixel for pixel with the
chart on the screen; the results line read back as text/plain and compared
with the window's fields; the clipboard kept while the program runs; a
program that owns the clipboard closing cleanly; and the program without
Qt's translation file starting as before, silently, in Qt's English.
SOLMARIN_CAPTURES=DIR keeps the screenshots of the menus and the message box."""
import io
import os
import shutil
import signal
import subprocess

import numpy
import pytest
from PIL import Image

import accessibilite as a
from accessibilite import attend, elements_focalises, montre, sur_focus, tape, texte, touches, tous
from session import Fenetre, application_de, geometrie, outil

pyatspi = pytest.importorskip("pyatspi", reason="python3-pyatspi is not installed")

MENU_CHAMP = ["Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner"]
MENU_CHAMP_ANGLAIS = ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"]
MENU_GRAPHE = ["Copier le graphique", "Copier les résultats"]


@pytest.fixture
def en_anglais(monkeypatch, tmp_path):
    """An English session, the tools of these tests, and where screenshots go."""
    for nom in ("xclip", "import", "qtpaths6", "xmodmap"):
        outil(nom)
    traductions = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_TRANSLATIONS"], capture_output=True,
                                 text=True).stdout.strip()
    if not os.path.exists(os.path.join(traductions, "qtbase_fr.qm")):
        pytest.skip("Qt's French translation is not installed (qt6-translations-l10n)")
    monkeypatch.setenv("LANG", "en_US.UTF-8")
    monkeypatch.setenv("LANGUAGE", "en")
    monkeypatch.setenv("LC_ALL", "")
    captures = os.environ.get("SOLMARIN_CAPTURES") or str(tmp_path)
    os.makedirs(captures, exist_ok=True)
    return captures


@pytest.fixture
def presse_papiers_x11(en_anglais, fenetre_accessible):
    """The program in English, its menus' items followed as they get the focus."""
    pyatspi.Registry.registerEventListener(sur_focus, "object:state-changed:focused")
    a.focalise_x()
    yield fenetre_accessible
    pyatspi.Registry.deregisterEventListener(sur_focus, "object:state-changed:focused")


def capture(dossier, nom):
    subprocess.run(["import", "-window", "root", os.path.join(dossier, nom)], check=True)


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


def clic(x, y, bouton=1):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(bouton)], check=True)
    a.pompe(0.3)


def centre(objet):
    e = objet.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


def presse_papiers(cible):
    """The clipboard's content for one target, as xclip reads it; None if none."""
    r = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", cible], capture_output=True, timeout=30)
    return r.stdout if r.returncode == 0 else None


def cibles():
    t = presse_papiers("TARGETS")
    return t.decode().split() if t else []


def code_de_touche(nom):
    """The keycode whose first keysym is nom, for xdotool: given the keysym
    F10, xdotool 3.20160805 holds Alt with it under xkb-data 2.48, whose F10
    key has an extra level for Ctrl+Alt."""
    for ligne in subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True, check=True).stdout.splitlines():
        code, _, symboles = ligne.partition("=")
        if symboles.split()[:1] == [nom]:
            return code.split()[1]
    pytest.fail(f"no key gives {nom} in the server's keymap")


def difference_a_l_ecran(png, x, y, largeur, hauteur):
    """How the PNG differs from the screen's rectangle: None when pixel for
    pixel the same, else what differs."""
    copie = numpy.asarray(Image.open(io.BytesIO(png)).convert("RGB"))
    ppm = subprocess.run(["import", "-window", "root", "-crop", f"{largeur}x{hauteur}+{x}+{y}", "+repage",
                          "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    ecran = numpy.asarray(Image.open(io.BytesIO(ppm)).convert("RGB"))
    if copie.shape != ecran.shape:
        return f"the copy is {copie.shape[1]} x {copie.shape[0]}, the chart {ecran.shape[1]} x {ecran.shape[0]}"
    faux = int(numpy.any(copie != ecran, axis=2).sum())
    return f"{faux} of its pixels differ from the chart's on the screen" if faux else None


def image_du_graph(png, graph):
    e = graph.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return difference_a_l_ecran(png, e.x, e.y, e.width, e.height)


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


def ligne_des_champs(f):
    ls, zs, cs, dj = (texte(f[n]) for n in ("Lever du soleil", "Zénith du soleil", "Coucher du soleil",
                                            "Durée du jour"))
    return (f"{texte(f['Date'])}, latitude {latitude_parlee(texte(f['Latitude']))} : "
            f"Lever {ls}, Zénith {zs}, Coucher {cs}, Durée du jour {dj}")


def ouvre_menu(comment, quoi, premier_choisi=False):
    """Opens a menu and moves to its first item with Down, as Orca's users
    do, unless the menu selects it itself: a popup menu is not among the
    application's children, its items reach screen readers as they get the
    focus. The menu."""
    del elements_focalises[:]
    comment()
    a.pompe(0.3)
    if not premier_choisi:
        touches("Down")
    assert attend(lambda: elements_focalises, 10.0), \
        f"{quoi} opens no menu whose first item gets the focus" + (" without a key more" if premier_choisi else "")
    return elements_focalises[-1].parent


def ferme_menu(menu, quoi):
    touches("Escape")
    assert attend(lambda: not montre(menu)), f"Escape does not close the menu ({quoi})"


def menu_du_champ(champ, attendus, captures, image):
    """Types into the field, opens its context menu with the right button and
    reads the items' names; a screenshot of it."""
    clic(*centre(champ))
    touches("ctrl+a")
    tape("abc")  # with text, Select All can take the focus
    menu = ouvre_menu(lambda: clic(*centre(champ), 3), "a right click on the field")
    noms = [n.split("\t")[0] for n, _, _ in elements(menu)]
    capture(captures, image)
    assert noms == attendus, f"the field's context menu reads {noms}, not {attendus}"
    ferme_menu(menu, "the field's")


def calcule(f, latitude="48.85", date="21/06/2024"):
    clic(*centre(f["Latitude"]))
    touches("ctrl+a")
    tape(latitude)
    clic(*centre(f["Date"]))
    touches("ctrl+a")
    tape(date)
    touches("Return")
    assert attend(lambda: texte(f["Durée du jour"]) != ""), "Enter in the date field does not calculate"


def test_before_a_plot_the_charts_menu_greys_out_the_results_and_copies_the_frame(presse_papiers_x11, en_anglais):
    f = presse_papiers_x11
    graph = f["Graphique jour et nuit"]
    capture(en_anglais, "fenetre-au-depart.png")
    menu = ouvre_menu(lambda: clic(*centre(graph), 3), "a right click on the empty chart")
    vu = [(n, actif) for n, actif, _ in elements(menu)]
    capture(en_anglais, "menu-graphique-vide.png")
    assert vu == [(MENU_GRAPHE[0], True), (MENU_GRAPHE[1], False)], f"the empty chart's menu reads {vu}"
    ferme_menu(menu, "empty chart")
    assert attend(lambda: f.focus() == graph), "the right click did not give the chart the focus"
    touches("ctrl+c")
    png = presse_papiers("image/png")
    assert png is not None, f"after Ctrl+C on the empty chart the clipboard offers {cibles()[:4]}, no image/png"
    difference = image_du_graph(png, graph)
    assert difference is None, f"the empty frame read with xclip: {difference}"


def test_the_fields_menu_and_the_message_box_speak_french(presse_papiers_x11, en_anglais):
    f = presse_papiers_x11
    menu_du_champ(f["Latitude"], MENU_CHAMP, en_anglais, "menu-champ.png")
    touches("Return")  # "abc" is no latitude
    assert attend(lambda: boite_message(f.app) is not None), "a bad latitude opens no message box"
    boite = boite_message(f.app)
    boutons = [o for o in tous(boite) if o.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    capture(en_anglais, "boite-message.png")
    assert [b.name for b in boutons] == ["OK"], f"the message box's buttons read {[b.name for b in boutons]}"
    touches("Return")
    assert attend(lambda: boite_message(f.app) is None), "Enter does not close the message box"


def test_after_a_plot_the_charts_menu_copies_the_fields_line(presse_papiers_x11, en_anglais):
    f = presse_papiers_x11
    calcule(f)
    e = f["Graphique jour et nuit"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    avant = ligne_des_champs(f)
    menu = ouvre_menu(lambda: clic(e.x + 100, e.y + 100, 3), "a right click on the chart")
    vu = elements(menu)
    capture(en_anglais, "menu-graphique.png")
    assert [(n, actif) for n, actif, _ in vu] == [(MENU_GRAPHE[0], True), (MENU_GRAPHE[1], True)], \
        f"the chart's menu after a plot reads {[(n, actif) for n, actif, _ in vu]}"
    assert ligne_des_champs(f) == avant, "the right click picked a day"
    clic(*vu[1][2])  # Copier les résultats
    assert attend(lambda: not montre(menu)), "choosing an item does not close the menu"
    attendu = ligne_des_champs(f)
    assert "text/plain" in cibles(), f"the clipboard offers {cibles()[:6]}, no text/plain"
    copie = presse_papiers("text/plain")
    copie = copie.decode() if copie is not None else None
    assert copie == attendu, f"the text/plain read with xclip is {copie!r}, not the window's fields {attendu!r}"


def test_the_chart_keys_open_its_menu_and_the_copy_stays_while_it_runs(presse_papiers_x11, en_anglais):
    f = presse_papiers_x11
    graph = f["Graphique jour et nuit"]
    calcule(f)
    e = graph.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    clic(e.x + 100, e.y + 100)  # a click gives the chart the focus
    assert attend(lambda: f.focus() == graph), "a click on the chart does not give it the focus"
    for touche, xdotool in (("Menu", "Menu"), ("shift+F10", f"shift+{code_de_touche('F10')}")):
        menu = ouvre_menu(lambda t=xdotool: touches(t), touche, premier_choisi=True)
        noms = [n for n, _, _ in elements(menu)]
        if touche == "Menu":
            capture(en_anglais, "menu-graphique-clavier.png")
        assert noms == MENU_GRAPHE, f"{touche}: the chart's menu reads {noms}"
        ferme_menu(menu, touche)
    touches("ctrl+c")
    png = presse_papiers("image/png")
    assert png is not None, "after Ctrl+C on the chart the clipboard offers no image/png"
    difference = image_du_graph(png, graph)
    assert difference is None, f"the plot with its marker read with xclip: {difference}"
    # A drag to another day changes the window, not the copied picture.
    date = texte(f["Date"])
    subprocess.run(["xdotool", "mousemove", "--sync", str(e.x + 60), str(e.y + 100), "mousedown", "1",
                    "mousemove", "--sync", str(e.x + 80), str(e.y + 100), "mouseup", "1"], check=True)
    assert attend(lambda: texte(f["Date"]) != date), f"a left drag picks no other day ({texte(f['Date'])})"
    assert presse_papiers("image/png") == png, "after the drag the clipboard no longer holds the copied picture"


def test_without_qts_translation_english_menus_and_a_silent_close_owning_the_clipboard(
        presse_papiers_x11, en_anglais, programme, disposition, lance, fenetre, tmp_path):
    # A copy of the program whose qt.conf points Qt's translations to an empty folder.
    dossier = tmp_path / "sans-traduction"
    (dossier / "vide").mkdir(parents=True)
    shutil.copy(programme, dossier / "solmarin")
    requete = dict(l.split(":", 1) for l in subprocess.run(["qtpaths6", "--query"], capture_output=True, text=True,
                                                           check=True).stdout.splitlines() if ":" in l)
    (dossier / "qt.conf").write_text(f"[Paths]\nPrefix=/usr\nPlugins={requete['QT_INSTALL_PLUGINS']}\n"
                                     f"Translations={dossier / 'vide'}\n")
    premier = presse_papiers_x11
    autre = lance(dossier / "solmarin", nom="sans-traduction",
                  env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb"})
    app = attend(lambda: application_de(autre.pid), 20.0)
    assert app is not None, f"without the translation file the program is not on the bus:\n{autre.log()}"
    f = Fenetre(app, autre)
    ids = subprocess.run(["xdotool", "search", "--sync", "--all", "--onlyvisible", "--pid", str(autre.pid),
                          "--name", "^Solmarin$"], capture_output=True, text=True, timeout=60).stdout.split()
    assert ids, "without the translation file the window does not map"
    # Away from the first window, which opened at the same place.
    subprocess.run(["xdotool", "windowmove", "--sync", ids[0], "0", "0", "windowraise", ids[0]], check=True)
    attend(lambda: f["Latitude"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x < 300)
    menu_du_champ(f["Latitude"], MENU_CHAMP_ANGLAIS, en_anglais, "menu-champ-sans-traduction.png")

    # That program owns the clipboard when it closes, as a session ends it.
    subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]], check=True)
    wx, wy = geometrie(ids[0])[:2]
    d = disposition
    clic(wx + d["GRAPH_X"] + 192, wy + d["GRAPH_Y"] + 132)
    touches("ctrl+c")
    png = presse_papiers("image/png")
    assert png is not None, "the second program does not own the clipboard after Ctrl+C"
    difference = difference_a_l_ecran(png, wx + d["GRAPH_X"], wy + d["GRAPH_Y"], d["GRAPH_LARGEUR"],
                                      d["GRAPH_HAUTEUR"])
    assert difference is None, f"the second program's empty frame read with xclip: {difference}"
    autre.signale(signal.SIGTERM)
    statut = autre.attend_fin()
    assert statut == 0, f"closed while it owns the clipboard, it exits with status {statut}"
    # Qt 6.8 warns when this test's AT-SPI client asks about an object that
    # has gone (a closed menu's item), and Qt 6.11 when at-spi2 2.62 asks for
    # a bus address Qt does not give: the client's doing, not the program's.
    etrangeres = ("XDG_RUNTIME_DIR", "Could not find accessible on path",
                  'does not implement "GetApplicationBusAddress"')
    sortie = [l for l in autre.log().splitlines() if not any(e in l for e in etrangeres)]
    assert not sortie, f"without the translation file the program wrote {sortie}"
    try:
        r = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "image/png"], capture_output=True,
                           timeout=30)
    except subprocess.TimeoutExpired:
        pytest.fail("xclip does not answer once the clipboard's owner has gone")
    # No clipboard manager runs here to take the content over.
    assert not r.stdout, f"the clipboard still holds {len(r.stdout)} bytes after its owner closed"
    assert premier.processus.vivant() and application_de(premier.processus.pid) is not None, \
        "the first program no longer runs"
