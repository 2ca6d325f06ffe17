#!/usr/bin/python3
"""The chart's copies under gnome-shell, headless on Wayland, made with the
keyboard as a user makes them: keys through one org.gnome.Mutter.RemoteDesktop
session held for the whole run, the focus read over AT-SPI, the clipboard
read back with wl-paste. Used by scripts/system/test-presse-papiers-gnome.sh,
inside the session it starts, with gnome-shell running.

  presse-papiers-gnome.py PROGRAM LOG SCALE

At SCALE (one mutter offers, to 1/1000): starts PROGRAM, types 45 and
21/06/2024, Return, then six Tabs to the chart. The Menu key and Return
("Copier le graphique") must put on the clipboard an image/png of the
chart's size whose only red column on the noon row is the plotted day's,
red from row 58 to 213 and navy above and below (45° N, 21 June 2024);
the Menu key, Down and Return ("Copier les résultats") the day's line as
text/plain. Exit status 1 if a check fails, 3 if the window never took
the keyboard."""
import os
import subprocess
import sys

import pyatspi

import accessibilite as a
import disposition
from accessibilite import attend, elements_focalises, focalise, montre, sur_focus, texte, tous, verifie
from bureau_gnome import RETOUR, Bureau, met_echelle, moniteur
from ecran import lit_ppm, nom, pixel
from marqueur import jour_de, rouges

D = disposition.lit(sys.argv[1])
TAB, MENU, BAS, CTRL = 0xff09, 0xff67, 0xff54, 0xffe3
DATE = "21/06/2024"
SANS_CLAVIER = 3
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


def verifie_image(png):
    largeur, hauteur, _ = image = lit_ppm(subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png,
                                                         capture_output=True, check=True).stdout)
    verifie((largeur, hauteur) == (D["GRAPH_LARGEUR"], D["GRAPH_HAUTEUR"]),
            f"the picture is {largeur}x{hauteur}, the chart {D['GRAPH_LARGEUR']}x{D['GRAPH_HAUTEUR']}")
    x = D["TRACE_GAUCHE"] + jour_de(DATE)
    runs = rouges(image, D["LIGNE_MIDI"], 0, largeur - 1)
    verifie(runs == [[x, x]], f"the picture's noon row is red at columns {runs}: the day of {DATE} is column {x}")
    colonne = []
    for y in range(D["TRACE_HAUT"], 2 * D["LIGNE_MIDI"] - D["TRACE_HAUT"]):
        c = nom(pixel(image, x, y))
        if colonne and colonne[-1][1] == c:
            colonne[-1] = (colonne[-1][0] + 1, c)
        else:
            colonne.append((1, c))
    verifie(colonne == COLONNE, f"column {x} of the picture reads {colonne} down the plot")


def main():
    programme, journal, voulue = sys.argv[1], sys.argv[2], float(sys.argv[3])
    _, connecteur, _, _, _, offertes = moniteur()
    echelle = [e for e in offertes if abs(e - voulue) < 1e-3]
    if not echelle:
        verifie(False, f"mutter offers the scale {voulue:g} ({offertes})")
        return
    met_echelle(echelle[0])
    bureau = Bureau(connecteur)
    prog = None
    try:
        pyatspi.Registry.registerEventListener(sur_focus, "object:state-changed:focused")
        with open(journal, "a") as j:
            prog = subprocess.Popen([programme], stdout=j, stderr=subprocess.STDOUT,
                                    env=dict(os.environ, QT_QPA_PLATFORM="wayland",
                                             QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        if not attend(a.application, 20.0):
            verifie(False, "the program appears on the accessibility bus")
            return
        fenetre = [o for o in a.application() if o is not None][0]
        par_nom = {}
        for o in tous(fenetre):
            par_nom.setdefault(o.name, o)
        lat, date, graphe = par_nom["Latitude"], par_nom["Date"], par_nom["Graphique jour et nuit"]
        clavier = Clavier(bureau, fenetre)

        # The window takes the keyboard when it maps, on its latitude field.
        # Some gnome-shells never give it (as some never give the pointer):
        # status 3 lets the caller try again under a new one.
        if not attend(lambda: focalise(fenetre) == lat, 20.0):
            print("     gnome clipboard: the window never took the keyboard", flush=True)
            return SANS_CLAVIER
        verifie(clavier.remplit(lat, "45"), f"the latitude field reads {texte(lat)!r}")
        verifie(clavier.vers(date, TAB, TAB), "two Tabs reach the date field")
        verifie(clavier.remplit(date, DATE), f"the date field reads {texte(date)!r}")
        clavier.frappe(RETOUR)
        verifie(attend(lambda: texte(par_nom["Durée du jour"]) != ""), "Return calculates")
        verifie(clavier.vers(graphe, *[TAB] * 6), "six Tabs reach the chart")

        choisi = clavier.menu(RETOUR)
        verifie(choisi == "Copier le graphique", f"Menu and Return choose {choisi!r}")
        png = attend(lambda: presse_papiers("image/png"))
        verifie(png is not None, "wl-paste reads an image/png")
        if png is not None:
            verifie_image(png)

        # wl-paste may take the keyboard for a moment: the chart has it back first.
        verifie(attend(lambda: focalise(fenetre) == graphe), "the chart has the keyboard again")
        choisi = clavier.menu(BAS, RETOUR)
        verifie(choisi == "Copier les résultats", f"Menu, Down and Return choose {choisi!r}")
        vu = {}

        def ligne():
            lu = presse_papiers("text/plain")
            vu["texte"] = lu.decode(errors="replace") if lu is not None else None
            return vu["texte"] == LIGNE

        attend(ligne)
        verifie(vu["texte"] == LIGNE, f"wl-paste reads text/plain {vu['texte']!r}")
    finally:
        if prog is not None:
            prog.terminate()
            prog.wait()
        bureau.arrete()


if __name__ == "__main__":
    try:
        if main() == SANS_CLAVIER:
            sys.exit(SANS_CLAVIER)
    except Exception as ex:  # report, then fail
        verifie(False, f"exception {type(ex).__name__}: {ex}")
    print("clipboard on GNOME: " + ("all checks passed" if not a.echecs else f"{len(a.echecs)} failed"),
          flush=True)
    sys.exit(1 if a.echecs else 0)
