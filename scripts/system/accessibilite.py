#!/usr/bin/python3
"""Reads the running program's accessibility tree over AT-SPI with pyatspi and
drives it with the keyboard alone (xdotool): names and roles, the slider's
value in degrees, the chart's description before and after a plot, the spoken
results after Enter, a slider step and a chart key, and the focus after an
error message. Run by scripts/system/test-accessibilite.sh, which provides the X
server, the session bus, the accessibility bus and the program."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

echecs = []
annonces = []


def verifie(condition, quoi):
    print(("ok    " if condition else "FAIL  ") + quoi, flush=True)
    if not condition:
        echecs.append(quoi)


def pompe(secondes):
    """Lets AT-SPI events arrive for a while."""
    fin = time.monotonic() + secondes
    contexte = GLib.MainContext.default()
    while time.monotonic() < fin:
        while contexte.pending():
            contexte.iteration(False)
        time.sleep(0.02)


def attend(condition, secondes=10.0):
    """The scripts' one wait: lets AT-SPI events arrive until condition()
    gives a true value, and returns it, or its last value after secondes
    (only a bound against a hang)."""
    fin = time.monotonic() + secondes
    while True:
        pompe(0.05)
        valeur = condition()
        if valeur or time.monotonic() >= fin:
            return valeur


class Patience:
    """The time each step of a sweep may take to show its outcome: long, only
    against a hang; after three misses (a broken scale), short, so that it
    fails quickly instead of waiting out every step."""

    def __init__(self, longue=20.0, courte=0.5):
        self.secondes, self.courte, self.manques = longue, courte, 0

    def attend(self, condition):
        """attend(condition) within the step's time; a miss counts."""
        valeur = attend(condition, self.secondes)
        if not valeur:
            self.manques += 1
            if self.manques >= 3:
                self.secondes = self.courte
        return valeur


# The menu items that got the focus, in order, once sur_focus listens to
# object:state-changed:focused: a popup menu is not among the application's
# children, its items reach screen readers as they get the focus.
elements_focalises = []


def sur_focus(evenement):
    try:
        if evenement.detail1 and evenement.source.getRole() == pyatspi.ROLE_MENU_ITEM:
            elements_focalises.append(evenement.source)
    except Exception:  # a source gone meanwhile
        pass


def montre(objet):
    try:
        return objet.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # gone
        return False


def sur_montre(evenement):
    try:
        if evenement.detail1 and evenement.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            annonces.append(evenement.source.name)
    except Exception:  # a source gone meanwhile
        pass


def sur_annonce(evenement):
    """With Qt 6.8 the window announces the text itself (object:announcement)."""
    if isinstance(evenement.any_data, str) and evenement.any_data:
        annonces.append(evenement.any_data)


def touches(*noms):
    subprocess.run(["xdotool", "key", "--delay", "60", *noms], check=True)
    pompe(0.3)


def tape(texte):
    subprocess.run(["xdotool", "type", "--delay", "40", texte], check=True)
    pompe(0.3)


def focalise_x():
    """Gives the main window the X input focus."""
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Solmarin$", "windowfocus", "--sync"],
                   check=True, capture_output=True)
    pompe(0.5)


def application():
    bureau = pyatspi.Registry.getDesktop(0)
    for app in bureau:
        if app is not None and app.name == "solmarin":
            return app
    return None


def tous(racine):
    yield racine
    for enfant in racine:
        if enfant is not None:
            yield from tous(enfant)


def texte(objet):
    t = objet.queryText()
    return t.getText(0, t.characterCount)


def champ_date(secondes=20.0):
    """The running program's date field, once it is on the bus; None if it
    is not within secondes."""
    def champ():
        app = application()
        for objet in tous(app) if app is not None else ():
            if objet.getRole() == pyatspi.ROLE_TEXT and objet.name == "Date":
                return objet
        return None

    return attend(champ, secondes)


def focalise(fenetre):
    for o in tous(fenetre):
        if o.getState().contains(pyatspi.STATE_FOCUSED):
            return o
    return None


def annonce_des_champs(date, champs):
    """What must be spoken: the date and the four result fields as they read."""
    ls, zs, cs, dj = (texte(champs[n]) for n in
                      ("Lever du soleil", "Zénith du soleil", "Coucher du soleil", "Durée du jour"))
    return f"{date} : Lever {ls}, Zénith {zs}, Coucher {cs}, Durée du jour {dj}"


def annonce_attendue(attendu, quoi):
    ok = attend(lambda: attendu in annonces, 5.0)
    verifie(ok, f"{quoi}: spoken {attendu!r}" + ("" if ok else f", heard {annonces[-3:]!r}"))


def main():
    app = None
    if not attend(lambda: application() is not None, 20.0):
        verifie(False, "the program appears on the accessibility bus")
        return
    app = application()
    pyatspi.Registry.registerEventListener(sur_montre, "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(sur_annonce, "object:announcement")

    fenetres = [o for o in app if o is not None]
    verifie(len(fenetres) == 1, "one top-level window")
    fenetre = fenetres[0]
    verifie(fenetre.getRole() == pyatspi.ROLE_FRAME, f"the window is a frame ({fenetre.getRoleName()})")
    verifie(fenetre.name == "Solmarin", f"the window is named Solmarin ({fenetre.name!r})")

    par_nom = {}
    for o in tous(fenetre):
        par_nom.setdefault(o.name, o)
    attendus = [
        ("Latitude", pyatspi.ROLE_TEXT),
        ("Date", pyatspi.ROLE_TEXT),
        ("Lever du soleil", pyatspi.ROLE_TEXT),
        ("Zénith du soleil", pyatspi.ROLE_TEXT),
        ("Coucher du soleil", pyatspi.ROLE_TEXT),
        ("Durée du jour", pyatspi.ROLE_TEXT),
        ("Calculer", pyatspi.ROLE_PUSH_BUTTON),
        ("Latitude (curseur)", pyatspi.ROLE_SLIDER),
        ("Graphique jour et nuit", pyatspi.ROLE_IMAGE),
        ("Flèche vers le curseur de latitude", pyatspi.ROLE_IMAGE),
    ]
    for nom, role in attendus:
        o = par_nom.get(nom)
        verifie(o is not None and o.getRole() == role,
                f"{nom!r} has the role {role}"
                + ("" if o is None else f" ({o.getRoleName()})"))
    sans_nom = [o.getRoleName() for o in tous(fenetre)
                if o.getRole() in (pyatspi.ROLE_IMAGE, pyatspi.ROLE_PUSH_BUTTON,
                                   pyatspi.ROLE_TEXT, pyatspi.ROLE_SLIDER) and not o.name]
    verifie(not sans_nom, f"no image, button, field or slider without a name {sans_nom}")

    graph = par_nom["Graphique jour et nuit"]
    curseur = par_nom["Latitude (curseur)"]
    valeur = curseur.queryValue()
    verifie((valeur.minimumValue, valeur.maximumValue, valeur.minimumIncrement) == (-90, 90, 0.5),
            f"slider range -90..90 by 0.5 ({valeur.minimumValue}, {valeur.maximumValue}, "
            f"{valeur.minimumIncrement})")
    verifie(valeur.currentValue == 0, f"slider at 0 ({valeur.currentValue})")
    verifie("appuyez sur Calculer" in graph.description,
            f"chart description before a plot says how to use it ({graph.description[:60]!r}...)")

    # The whole job with the keyboard: the window has the focus in edLat.
    focalise_x()
    lat = par_nom["Latitude"]
    dat = par_nom["Date"]
    verifie(attend(lambda: focalise(fenetre) == lat), "edLat has the focus at start")
    tape("45")  # a whole number moves the slider, which calculates with today's date
    verifie(attend(lambda: curseur.queryValue().currentValue == 45),
            f"slider value in degrees after typing 45 ({curseur.queryValue().currentValue})")
    touches("Tab", "Tab")  # edDJ, then edDat
    verifie(focalise(fenetre) == dat, "Tab twice reaches edDat")
    touches("ctrl+a")
    tape("21/06/2024")
    del annonces[:]
    touches("Return")
    # The reference day of the calculator: 45° north on 21 June 2024.
    annonce_attendue("21/06/2024 : Lever 04:12:50, Zénith 12:01:26, Coucher 19:50:01, "
                     "Durée du jour 15:37:10", "Enter in edDat")
    verifie(focalise(fenetre) == dat, "the focus stays in edDat")
    verifie(graph.description.startswith("Année 2024 à la latitude 45° nord."),
            f"chart description after a plot ({graph.description[:80]!r}...)")

    # Slider: five Tabs from edDat (edLS, edZS, edCS, Calculer, the slider).
    touches("Tab", "Tab", "Tab", "Tab", "Tab")
    verifie(focalise(fenetre) == curseur, "Tab reaches the slider")
    del annonces[:]
    touches("Up")
    verifie(attend(lambda: curseur.queryValue().currentValue == 45.5),
            f"slider value 45.5 after Up ({curseur.queryValue().currentValue})")
    verifie(attend(lambda: texte(lat) == "45.5"), f"edLat follows the slider ({texte(lat)!r})")
    annonce_attendue(annonce_des_champs("21/06/2024", par_nom), "slider step")

    # The chart: the ninth stop.
    touches("Tab")
    verifie(focalise(fenetre) == graph, "Tab reaches the chart after the slider")
    del annonces[:]
    touches("Right")
    verifie(attend(lambda: texte(dat) == "22/06/2024"),
            f"edDat follows the chart key ({texte(dat)!r})")
    annonce_attendue(annonce_des_champs("22/06/2024", par_nom), "Right on the chart")
    verifie(focalise(fenetre) == graph, "the focus stays on the chart")
    touches("Tab")
    verifie(focalise(fenetre) == lat, "Tab from the chart wraps to edLat")
    verifie("Jour choisi, marqué en rouge : 22/06/2024" in graph.description,
            "the chart description names the picked day")

    # A bad date, Enter on the button: after the message the focus is in edDat.
    touches("Tab", "Tab")
    touches("ctrl+a")
    tape("31/02/2011")
    touches("Tab", "Tab", "Tab", "Tab")
    verifie(focalise(fenetre) == par_nom["Calculer"], "Tab reaches Calculer")
    touches("Return")
    verifie(attend(lambda: any(o.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                               for o in app if o is not None)),
            "Enter on Calculer with a bad date opens the message box")
    touches("Return")
    verifie(attend(lambda: not any(o.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                                   for o in app if o is not None)),
            "Enter closes the message box")
    focalise_x()
    verifie(attend(lambda: focalise(fenetre) == dat), "after the message the focus is in edDat")

    # A bad latitude, Enter in edLat: after the message the focus is in edLat.
    touches("shift+Tab", "shift+Tab")
    verifie(focalise(fenetre) == lat, "Shift+Tab twice from edDat reaches edLat")
    touches("ctrl+a")
    tape("abc")
    touches("Return")
    boite = attend(lambda: any(o.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                               for o in app if o is not None))
    verifie(boite, "Enter with a bad latitude opens the message box")
    touches("Return")
    verifie(attend(lambda: not any(o.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                                   for o in app if o is not None)),
            "Enter closes the message box")
    # Xvfb runs no window manager: give the window back the X focus as one would.
    focalise_x()
    ok = attend(lambda: focalise(fenetre) == lat)
    autre = focalise(fenetre)
    verifie(ok, "after the message the focus is in edLat"
            + ("" if ok else f" (focus on {autre.name if autre else None!r})"))


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # report, then fail
        verifie(False, f"exception {type(e).__name__}: {e}")
    print("accessibility: " + ("all checks passed" if not echecs else f"{len(echecs)} failed"))
    sys.exit(1 if echecs else 0)
