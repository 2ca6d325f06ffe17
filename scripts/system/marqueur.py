"""The day picked on the chart, as the screen and the date field show it, for
the pick sweeps of tests/system/test_wayland_echelle.py (sway),
test_gnome_echelle.py (gnome-shell) and test_kde_echelle.py (kwin), and the
gestures of the last two."""
import time

import pyatspi

from accessibilite import attend, texte

# Between a move and a press, or they may reach the window in the wrong order
# or as one event.
PAUSE = 0.05


class PointeurAbsent(RuntimeError):
    """The desktop never gave the window the pointer: a fault of the
    compositor's session, which a new one may not have."""


class Geste:
    """The gestures of a sweep, for a desktop's driver that has bouge(x, y)
    (device pixels), bouton(appuye), touche(key, appuye) and tape(text), and
    the keys FIN and EFFACE (End and BackSpace) in its own codes."""

    def frappe(self, touche):
        self.touche(touche, True)
        self.touche(touche, False)

    def clic(self, x, y, glisse=0):
        """Presses at (x, y), moves glisse device pixels down, releases."""
        self.bouge(x, y)
        time.sleep(PAUSE)
        self.bouton(True)
        time.sleep(PAUSE)
        if glisse:
            self.bouge(x, y + glisse)
            time.sleep(PAUSE)
        self.bouton(False)

    def saisit(self, champ, saisies, entre=None, secondes=3.0):
        """Clicks the first of saisies, ((x, y), text) pairs in device pixels
        whose first is the date field champ, until that field has the
        keyboard focus (entre(x, y) before each click, where the pointer
        must cross onto the window first); then in each field replaces what
        is there with its text, again until the date field reads its own:
        the program may lose the first keys while it binds the seat's new
        keyboard. Raises PointeurAbsent when the pointer does not reach it."""
        (x, y), date = saisies[0]
        for _ in range(5):
            if entre is not None:
                entre(x, y)
            self.clic(x, y)
            if attend(lambda: champ.getState().contains(pyatspi.STATE_FOCUSED), secondes):
                break
        else:
            raise PointeurAbsent("the pointer does not reach the window: a click leaves the date field unfocused")
        for _ in range(3):
            for point, texte_tape in saisies:
                self.clic(*point)
                self.frappe(self.FIN)
                for _ in range(12):
                    self.frappe(self.EFFACE)
                self.tape(texte_tape)
            if attend(lambda: texte(champ) == date, secondes):
                break


def rouges(image, ligne, x0, x1):
    """The runs of device columns of row ligne, x0 to x1, that show the red
    marker: pure red, or mostly red where the compositor scales the window's
    buffer and blends (wlroots gives a surface whose corner falls on half a
    device pixel one device pixel fewer than its buffer's; mutter resamples
    a buffer whose scale is not the monitor's)."""
    largeur, _, pixels = image
    runs = []
    for x in range(x0, x1 + 1):
        j = 3 * (ligne * largeur + x)
        r, v, b = pixels[j:j + 3]
        if r >= 192 and v < 128 and b < 64:
            if runs and runs[-1][1] == x - 1:
                runs[-1][1] = x
            else:
                runs.append([x, x])
    return runs


def rougeur(image, ligne, x):
    """How much of pixel x of row ligne is the red marker, 0 to 1: red 1;
    yellow, navy, white and magenta 0; a blend of red and the plot between."""
    largeur, _, pixels = image
    r, v, b = pixels[3 * (ligne * largeur + x):3 * (ligne * largeur + x) + 3]
    return min(max(r - v - b, 0), 255) / 255


def centre_du_rouge(image, ligne, debut, fin):
    """Where the red of the run debut..fin of row ligne is centred, in device
    positions (a pixel's middle is x + 0.5), the run and a pixel either side
    weighted by how red they are: a compositor that resamples the window
    spreads a marker over pixels it blends with the plot, and keeps its
    centre."""
    poids = [(rougeur(image, ligne, x), x + 0.5) for x in range(debut - 1, fin + 2)]
    return sum(w * x for w, x in poids) / sum(w for w, _ in poids)


def sous_le_rouge(image, ligne, debut, fin, x):
    """Whether a pointer sent to device pixel x, which lies on its corner, is
    under the red run debut..fin of row ligne: x is one of the run's pixels,
    or, where the compositor resamples the window and blends the pixel a
    day's column ends in, x's corner lies within the red's share of the
    pixels at the run's ends."""
    gauche = debut - rougeur(image, ligne, debut - 1) + 1 - rougeur(image, ligne, debut)
    droite = fin + rougeur(image, ligne, fin) + rougeur(image, ligne, fin + 1)
    return debut <= x <= fin or gauche <= x < droite


def jour_de(date):
    """Day of the year counted from 1 January, from "dd/mm/yyyy"."""
    try:
        j, m, a = (int(t) for t in date.split("/"))
        return time.strptime(f"{a}-{m}-{j}", "%Y-%m-%d").tm_yday - 1
    except ValueError:
        return None
