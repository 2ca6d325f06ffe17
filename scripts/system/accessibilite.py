#!/usr/bin/python3
"""The running program's accessibility tree read over AT-SPI with pyatspi,
and the keyboard driven with xdotool: the waits, searches and listeners that
tests/system/test_accessibilite.py and the other AT-SPI drivers share. Its
caller provides the X server, the session bus, the accessibility bus and the
program."""

import subprocess
import time

import pyatspi
from gi.repository import GLib

# What the program announced, once sur_montre and sur_annonce listen.
annonces = []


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
    fails quickly instead of waiting out every step. Its wait is attend,
    which lets AT-SPI events arrive, or attente(condition, secondes) for a
    step read elsewhere (the screen)."""

    def __init__(self, longue=20.0, courte=0.5, attente=None):
        self.secondes, self.courte, self.manques = longue, courte, 0
        self.attente = attente or attend

    def attend(self, condition):
        """The wait within the step's time; a miss counts."""
        valeur = self.attente(condition, self.secondes)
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
