"""The chart's copies under gnome-shell, headless on Wayland, its virtual
monitor 1920 x 1080 at the scale 1.5, made with the keyboard as a user makes
them: keys through one org.gnome.Mutter.RemoteDesktop session held for the
whole run, the focus read over AT-SPI, the clipboard read back with wl-paste.

Types 45 and 21/06/2024, Return, then six Tabs to the chart. The Menu key and
Return ("Copier le graphique") must put on the clipboard an image/png of the
chart's size whose only red column on the noon row is the plotted day's, red
from row 58 to 213 and navy above and below (45° N, 21 June 2024); the Menu
key, Down and Return ("Copier les résultats") the day's line as text/plain."""
import subprocess

from accessibilite import attend, elements_focalises, focalise, montre, sur_focus, texte, tous
from ecran import lit_ppm, nom, pixel
from marqueur import jour_de, rouges

TAB, MENU, BAS, CTRL = 0xff09, 0xff67, 0xff54, 0xffe3
DATE = "21/06/2024"
ECHELLE = 1.5
LIGNE = ("21/06/2024, latitude 45° nord : Lever 04:12:50, Zénith 12:01:26, Coucher 19:50:01,"
         " Durée du jour 15:37:10")
# The marker's column from the plot's top row down its 24 hours: night,
# day, night.
COLONNE = [(42, "#000080"), (156, "#ff0000"), (42, "#000080")]


def presse_papiers(type_mime):
    """The clipboard's content of that type as wl-paste reads it; None if none."""
    r = subprocess.run(["wl-paste", "-n", "-t", type_mime], capture_output=True, timeout=30)
    return r.stdout if r.returncode == 0 and r.stdout else None


class Clavier:
    def __init__(self, bureau, fenetre):
        self.bureau, self.fenetre = bureau, fenetre

    def frappe(self, *touches):
        for t in touches:
            self.bureau.frappe(t)

    def vers(self, objet, *touches):
        """Presses the keys, then waits for objet to have the focus."""
        self.frappe(*touches)
        return attend(lambda: focalise(self.fenetre) == objet)

    def remplit(self, champ, valeur):
        """Replaces the focused field's text with valeur, again while it does
        not read it: the program may lose the first keys while it binds the
        seat's keyboard."""
        for _ in range(3):
            self.bureau.touche(CTRL, True)
            self.frappe(ord("a"))
            self.bureau.touche(CTRL, False)
            self.bureau.tape(valeur)
            if attend(lambda: texte(champ) == valeur, 5.0):
                return True
        return False

    def menu(self, *touches):
        """The chart's menu with the Menu key, whose first item it selects,
        then the keys once that item has the focus; the name of the item
        chosen, or None if no menu opened."""
        del elements_focalises[:]
        self.frappe(MENU)
        if not attend(lambda: elements_focalises):
            return None
        menu = elements_focalises[-1].parent
        n = len(elements_focalises)
        for t in touches[:-1]:
            self.frappe(t)
            attend(lambda: len(elements_focalises) > n)
            n = len(elements_focalises)
        choisi = elements_focalises[-1].name
        self.frappe(touches[-1])
        attend(lambda: not montre(menu))
        return choisi


def colonne_lue(image, x, haut, bas):
    """Column x of the picture from row haut to bas (excluded), as runs of
    (rows, colour name)."""
    colonne = []
    for y in range(haut, bas):
        c = nom(pixel(image, x, y))
        if colonne and colonne[-1][1] == c:
            colonne[-1] = (colonne[-1][0] + 1, c)
        else:
            colonne.append((1, c))
    return colonne


def test_the_charts_picture_and_line_reach_wl_paste_under_gnome_shell(gnome, lance, programme, disposition):
    import pyatspi

    import accessibilite as a
    from bureau_gnome import RETOUR, Bureau, attend_hors_apercu, met_echelle, moniteur
    from session import outil
    outil("wl-paste")
    D = disposition

    gnome("1920x1080")
    _, connecteur, _, _, _, offertes = moniteur()
    echelle = [e for e in offertes if abs(e - ECHELLE) < 1e-3]
    assert echelle, f"mutter does not offer the scale {ECHELLE:g} ({offertes})"
    met_echelle(echelle[0])
    bureau = Bureau(connecteur)
    pyatspi.Registry.registerEventListener(sur_focus, "object:state-changed:focused")
    try:
        prog = lance(programme, env={"QT_QPA_PLATFORM": "wayland", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        app = attend(lambda: a.application() if prog.vivant() else "fin", 20.0)
        assert app and app != "fin", f"the program is not on the accessibility bus; its log:\n{prog.log()}"
        fenetre = [o for o in app if o is not None][0]
        par_nom = {}
        for o in tous(fenetre):
            par_nom.setdefault(o.name, o)
        lat, date, graphe = par_nom["Latitude"], par_nom["Date"], par_nom["Graphique jour et nuit"]
        clavier = Clavier(bureau, fenetre)

        # gnome-shell starts on its overview, which keeps the keyboard when the
        # window maps; leaving it again, as its Super and Escape keys do,
        # gives the window the keyboard, on its latitude field.
        attend_hors_apercu()
        assert attend(lambda: focalise(fenetre) == lat, 20.0), \
            f"the window does not take the keyboard on its latitude field: {focalise(fenetre)} has it"

        assert clavier.remplit(lat, "45"), f"the latitude field reads {texte(lat)!r}, not '45'"
        assert clavier.vers(date, TAB, TAB), f"two Tabs from the latitude field reach {focalise(fenetre)}, " \
            "not the date field"
        assert clavier.remplit(date, DATE), f"the date field reads {texte(date)!r}, not {DATE!r}"
        clavier.frappe(RETOUR)
        assert attend(lambda: texte(par_nom["Durée du jour"]) != ""), "after Return the day length is empty"
        assert clavier.vers(graphe, *[TAB] * 6), f"six Tabs reach {focalise(fenetre)}, not the chart"

        choisi = clavier.menu(RETOUR)
        assert choisi == "Copier le graphique", f"Menu and Return choose {choisi!r}, not 'Copier le graphique'"
        png = attend(lambda: presse_papiers("image/png"))
        assert png is not None, "wl-paste reads no image/png after 'Copier le graphique'"
        largeur, hauteur, _ = image = lit_ppm(subprocess.run(
            ["convert", "png:-", "-depth", "8", "ppm:-"], input=png, capture_output=True, check=True).stdout)
        assert (largeur, hauteur) == (D["GRAPH_LARGEUR"], D["GRAPH_HAUTEUR"]), \
            f"the picture is {largeur}x{hauteur}, the chart {D['GRAPH_LARGEUR']}x{D['GRAPH_HAUTEUR']}"
        x = D["TRACE_GAUCHE"] + jour_de(DATE)
        runs = rouges(image, D["LIGNE_MIDI"], 0, largeur - 1)
        assert runs == [[x, x]], f"the picture's noon row is red at columns {runs}: the day of {DATE} is column {x}"
        colonne = colonne_lue(image, x, D["TRACE_HAUT"], 2 * D["LIGNE_MIDI"] - D["TRACE_HAUT"])
        assert colonne == COLONNE, f"column {x} of the picture reads {colonne} down the plot, not {COLONNE}"

        # wl-paste may take the keyboard for a moment: the chart has it back first.
        assert attend(lambda: focalise(fenetre) == graphe), \
            f"after wl-paste {focalise(fenetre)} has the keyboard, not the chart"
        choisi = clavier.menu(BAS, RETOUR)
        assert choisi == "Copier les résultats", \
            f"Menu, Down and Return choose {choisi!r}, not 'Copier les résultats'"
        vu = {}

        def ligne():
            lu = presse_papiers("text/plain")
            vu["texte"] = lu.decode(errors="replace") if lu is not None else None
            return vu["texte"] == LIGNE

        assert attend(ligne), f"wl-paste reads text/plain {vu['texte']!r}, not {LIGNE!r}"
    finally:
        pyatspi.Registry.deregisterEventListener(sur_focus, "object:state-changed:focused")
        bureau.arrete()
