"""gnome-shell headless on Wayland, driven as a user drives it, for the system
tests: the monitor's scale through org.gnome.Mutter.DisplayConfig, the pointer
and the keyboard through org.gnome.Mutter.RemoteDesktop on a ScreenCast stream
of the monitor (positions in the monitor's device pixels), the screen through
org.gnome.Shell.Screenshot. Imported by tests/system/test_gnome_echelle.py and
test_presse_papiers_gnome.py."""
import os
import time

from gi.repository import Gio, GLib
from PIL import Image

from accessibilite import attend
from marqueur import PAUSE, Geste
BTN_LEFT = 0x110
SHIFT_L, RETOUR, FIN, EFFACE = 0xffe1, 0xff0d, 0xff57, 0xff08

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def appel(nom, chemin, interface, methode, arguments=None, retour=None):
    reponse = bus.call_sync(nom, chemin, interface, methode, arguments,
                            GLib.VariantType(retour) if retour else None,
                            Gio.DBusCallFlags.NONE, 20000, None)
    return reponse.unpack() if reponse is not None else None


def propriete(nom, chemin, interface, cle):
    return appel(nom, chemin, "org.freedesktop.DBus.Properties", "Get",
                 GLib.Variant("(ss)", (interface, cle)), "(v)")[0]


AFFICHAGE = ("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
             "org.gnome.Mutter.DisplayConfig")


def moniteur():
    """(serial, connector, current mode id, width, height, scales offered)."""
    serie, moniteurs, _, _ = appel(*AFFICHAGE, "GetCurrentState", None,
                                   "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")
    (connecteur, _, _, _), modes, _ = moniteurs[0]
    for ident, largeur, hauteur, _, _, echelles, proprietes in modes:
        if proprietes.get("is-current"):
            return serie, connecteur, ident, largeur, hauteur, echelles
    raise RuntimeError("no current mode on the virtual monitor")


def met_echelle(echelle):
    serie, connecteur, mode, _, _, _ = moniteur()
    appel(*AFFICHAGE, "ApplyMonitorsConfig",
          GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})",
                       (serie, 1, [(0, 0, echelle, 0, True, [(connecteur, mode, {})])], {})))

    def prise():
        _, logiques, _ = appel(*AFFICHAGE, "GetCurrentState", None,
                               "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")[1:]
        return logiques and abs(logiques[0][2] - echelle) < 1e-9

    if not attend(prise, 10.0):
        raise RuntimeError(f"mutter did not take the scale {echelle}")


class Bureau(Geste):
    """A remote-desktop session of mutter on a screen-cast stream of the
    monitor: the pointer's positions are the monitor's device pixels.

    A headless mutter has no pointer until the session's first event makes
    its virtual device; the seat then gains a pointer, which the program
    binds. If the pointer lies on the program's window before the program
    has bound it, mutter 48 never sends it wl_pointer.enter (so neither
    motion nor buttons) until the pointer leaves the window and comes back,
    and even then not always at a fractional scale: a click on the desktop
    first, then a move onto the window, makes it enter. entre() does that;
    a driver checks the click's effect and tries again. Likewise the first
    key makes the keyboard."""

    FIN, EFFACE = FIN, EFFACE

    def __init__(self, connecteur):
        self.session = appel("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                             "org.gnome.Mutter.RemoteDesktop", "CreateSession", None, "(o)")[0]
        ident = propriete("org.gnome.Mutter.RemoteDesktop", self.session,
                          "org.gnome.Mutter.RemoteDesktop.Session", "SessionId")
        diffusion = appel("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
                          "org.gnome.Mutter.ScreenCast", "CreateSession",
                          GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", ident)},)),
                          "(o)")[0]
        self.flux = appel("org.gnome.Mutter.ScreenCast", diffusion, "org.gnome.Mutter.ScreenCast.Session",
                          "RecordMonitor", GLib.Variant("(sa{sv})", (connecteur, {})), "(o)")[0]
        # The stream is ready once PipeWire has its node: before that, mutter
        # drops what is sent on it.
        self.noeud = None
        abonnement = bus.signal_subscribe("org.gnome.Mutter.ScreenCast",
                                          "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded",
                                          self.flux, None, Gio.DBusSignalFlags.NONE,
                                          lambda *a: setattr(self, "noeud", a[5][0]))
        self.rd("Start")
        attend(lambda: self.noeud is not None, 10.0)
        bus.signal_unsubscribe(abonnement)
        if self.noeud is None:
            raise RuntimeError("the screen-cast stream did not start (is PipeWire running?)")
        self.largeur, self.hauteur = moniteur()[3:5]
        self.hors_des_fenetres()
        # The keyboard is made by its first key, which the program may lose
        # while it binds the seat's new keyboard: Shift alone loses nothing.
        self.touche(SHIFT_L, True)
        self.touche(SHIFT_L, False)

    def hors_des_fenetres(self):
        """Puts the pointer in the monitor's lower right corner."""
        self.bouge(self.largeur - 1, self.hauteur - 1)

    def entre(self, x, y):
        """Clicks on the desktop in the monitor's lower right corner, then
        moves the pointer onto (x, y) (see Bureau)."""
        self.hors_des_fenetres()
        time.sleep(PAUSE)
        self.bouton(True)
        time.sleep(PAUSE)
        self.bouton(False)
        self.glisse(x, y)

    def glisse(self, x, y):
        """Moves the pointer from the monitor's lower right corner to (x, y)
        as a hand does, in steps a tenth of a second apart: mutter merges
        the moves of one frame, and a jump onto a window and back may never
        leave it."""
        x0, y0 = self.largeur - 1, self.hauteur - 1
        for i in range(9):
            self.bouge(x0 + (x - x0) * i / 8, y0 + (y - y0) * i / 8)
            time.sleep(0.1)

    def rd(self, methode, signature=None, *arguments):
        return appel("org.gnome.Mutter.RemoteDesktop", self.session, "org.gnome.Mutter.RemoteDesktop.Session",
                     methode, GLib.Variant(signature, arguments) if signature else None)

    def bouge(self, x, y):
        self.rd("NotifyPointerMotionAbsolute", "(sdd)", self.flux, float(x), float(y))

    def bouton(self, appuye):
        self.rd("NotifyPointerButton", "(ib)", BTN_LEFT, appuye)

    def touche(self, keysym, appuye):
        self.rd("NotifyKeyboardKeysym", "(ub)", keysym, appuye)

    def tape(self, texte_tape):
        for c in texte_tape:
            self.touche(ord(c), True)
            self.touche(ord(c), False)

    def arrete(self):
        try:
            self.rd("Stop")
        except GLib.Error:
            pass


def attend_hors_apercu():
    """gnome-shell starts on its overview, and leaves it when a window is
    mapped, or never does; left that way, a new window often never gets the
    keyboard, and mutter 48 often never gives it the pointer (wl_pointer.enter
    is never sent, though the cursor moves over it). Showing the overview
    again and leaving it, through the shell's own property as its Super and
    Escape keys do, gives the window both: leaves the overview if the shell
    still shows it, shows it, leaves it, each time waiting for the shell to
    say it did."""
    shell = ("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell")

    def montre(actif):
        appel(*shell[:2], "org.freedesktop.DBus.Properties", "Set",
              GLib.Variant("(ssv)", (shell[2], "OverviewActive", GLib.Variant("b", actif))))
        if not attend(lambda: propriete(*shell, "OverviewActive") == actif, 10.0):
            raise RuntimeError(f"gnome-shell's overview stays {'hidden' if actif else 'shown'}")

    if propriete(*shell, "OverviewActive"):
        montre(False)
    montre(True)
    montre(False)


def autorise_captures():
    """gnome-shell takes screenshots for the callers it knows, by the bus
    name they own: this process takes the media keys' (gnome-settings-daemon
    answers the Print key with a screenshot), on the private session bus.
    gnome-shell 48 also knew gnome-screenshot's name; 50 no longer does."""
    appel("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          GLib.Variant("(su)", ("org.gnome.SettingsDaemon.MediaKeys", 4)), "(u)")


def ecran():
    """The monitor as (width, height, RGB rows), from gnome-shell's
    screenshot; the last one is kept in $TMPDIR/ecran.png, to look at after a
    failure. Needs autorise_captures() first."""
    chemin = os.path.join(os.environ.get("TMPDIR", "/tmp"), "ecran.png")
    ok, _ = appel("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                  "Screenshot", GLib.Variant("(bbs)", (False, False, chemin)), "(bs)")
    if not ok:
        raise RuntimeError("gnome-shell took no screenshot")
    # Read in this process: ImageMagick's start alone cost a sixth of each
    # pick.
    with Image.open(chemin) as png:
        rvb = png.convert("RGB")
        return rvb.width, rvb.height, rvb.tobytes()


def couleur(image, x, y):
    largeur, _, pixels = image
    j = 3 * (y * largeur + x)
    return tuple(pixels[j:j + 3])


