"""kwin_wayland, its output drawn into a window of an X server, driven as a
user drives it, for the system tests: the pointer and the keyboard through
kwin's fake-input protocol (org_kde_kwin_fake_input, spoken with
pywayland), the window's place through a KWin script, the screen read from
the X server. kwin takes pointer positions in the logical coordinates of
its layout, in 1/256 of a point; Bureau takes them in device pixels of the
output, a fraction of one included, and knows where kwin's scene then draws
the pointer (Bureau.position). Imported by tests/system/test_kde_echelle.py,
whose fixture (tests/system/kwin.py) starts kwin and sets the session bus
first."""
import math
import os
import subprocess
import sys
import time

from gi.repository import Gio, GLib
from pywayland.client import Display

from accessibilite import attend
from ecran import en_fixe, lit_ppm, position_du_pixel
from marqueur import Geste

XML_FAUX = "/usr/share/plasma-wayland-protocols/fake-input.xml"
BTN_LEFT = 0x110
# Linux key codes, which kwin reads through its keymap (US by default).
TOUCHES = {c: 2 + i for i, c in enumerate("1234567890")}
TOUCHES.update({".": 52, "/": 53})
RETOUR, FIN, EFFACE = 28, 107, 14

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def protocole_faux():
    """The client side of fake-input, made by pywayland's scanner into
    $TMPDIR."""
    dossier = os.path.join(os.environ.get("TMPDIR", "/tmp"), "protocoles-kde")
    if not os.path.isdir(os.path.join(dossier, "fake_input")):
        subprocess.run([sys.executable, "-m", "pywayland.scanner", "-i", XML_FAUX, "-o", dossier],
                       check=True, capture_output=True)
    if dossier not in sys.path:
        sys.path.insert(0, dossier)
    from fake_input import OrgKdeKwinFakeInput
    return OrgKdeKwinFakeInput


def ecran():
    """kwin's output as (width, height, RGB bytes): its X11 window lies at
    the corner of the X server's screen, one X pixel a device pixel. The
    last one is kept in $TMPDIR/ecran.ppm, to look at after a failure."""
    ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    with open(os.path.join(os.environ.get("TMPDIR", "/tmp"), "ecran.ppm"), "wb") as f:
        f.write(ppm)
    return lit_ppm(ppm)


def echelle_dessinee(echelle, pixels):
    """The scale at which kwin's scene draws an output of pixels device
    pixels at output scale echelle on one axis. Without a GPU its QPainter
    scene maps the output's size in points, rounded to whole points, onto
    the device pixels (QPainter::setWindow(renderRect().toRect())): at 1.1
    on 1920 device pixels, 1745 points, 1.100287 rather than 1.1. Its
    windows and a cursor it draws take that scale; where the size in points
    is whole, it is echelle itself."""
    return pixels / max(round(pixels / echelle), 1)


def etirement(largeur, echelle, dessinee):
    """How many buffer pixels kwin's scene gives each output pixel across a
    window largeur points wide, of scale echelle, drawn at the scale
    dessinee (echelle_dessinee): Qt's buffer is largeur x echelle device
    pixels, rounded, and kwin draws it over largeur points of its scene."""
    return 1 if dessinee == echelle else round(largeur * echelle) / (largeur * dessinee)


def pixel_montre(p, bord, etire):
    """The device pixel of a window's buffer that kwin's scene shows at
    device pixel p of the output, for a window drawn from device position
    bord, etire buffer pixels an output pixel (etirement): QPainter draws
    the buffer from bord rounded, each output pixel taking the buffer pixel
    under its middle (qt_scale_image_32bit)."""
    return math.ceil((p + 0.5 - bord) * etire) - 1


class Bureau(Geste):
    """A fake input device of kwin at output scale echelle: positions in
    device pixels of the output, whose corner is the layout's origin, for an
    output of taille = (width, height) device pixels."""

    FIN, EFFACE = FIN, EFFACE

    def __init__(self, echelle, taille=(1920, 1080)):
        interface = protocole_faux()
        self.echelle = echelle
        self.dessinee = echelle_dessinee(echelle, taille[0])
        self.affichage = Display()
        self.affichage.connect()
        globaux = {}
        registre = self.affichage.get_registry()
        registre.dispatcher["global"] = lambda _r, nom, iface, version: globaux.__setitem__(iface, (nom, version))
        self.affichage.roundtrip()
        if interface.name not in globaux:
            raise RuntimeError(f"kwin offers no {interface.name} to this client (its permission check is on)")
        nom, version = globaux[interface.name]
        if version < 4:
            raise RuntimeError(f"kwin's {interface.name} is of version {version}: absolute moves and keys need 4")
        self.faux = registre.bind(nom, interface, 4)
        self.faux.authenticate("solmarin", "picks on the chart of the system tests")
        self.affichage.roundtrip()

    def envoie(self):
        """Sends what was asked and waits until kwin has read it."""
        self.affichage.roundtrip()

    def bouge(self, x, y):
        """Moves the pointer to device position (x, y) of the output: whole
        numbers are device pixels' corners, fractions lie inside them. kwin
        takes it to its 1/256 of a point."""
        self.faux.pointer_motion_absolute(en_fixe(position_du_pixel(x, self.echelle)),
                                          en_fixe(position_du_pixel(y, self.echelle)))
        self.envoie()

    def position(self, x):
        """Where on the output's device pixels kwin's scene puts a pointer
        sent to device position x (bouge): what kwin holds, 1/256 of a point,
        at the scale its scene draws at (echelle_dessinee)."""
        return en_fixe(position_du_pixel(x, self.echelle)) * self.dessinee

    def bouton(self, appuye):
        self.faux.button(BTN_LEFT, 1 if appuye else 0)
        self.envoie()

    def touche(self, code, appuye):
        self.faux.keyboard_key(code, 1 if appuye else 0)
        self.envoie()

    def tape(self, texte_tape):
        for c in texte_tape:
            self.frappe(TOUCHES[c])

    def arrete(self):
        self.affichage.disconnect()


class Fenetres:
    """The place of a window on kwin's layout, in points, asked of a KWin
    script that answers over D-Bus to this process."""

    XML = """<node><interface name="org.solmarin.Fenetre">
      <method name="Place"><arg type="s" direction="in"/><arg type="s" direction="in"/></method>
    </interface></node>"""

    def __init__(self):
        self.places = {}
        info = Gio.DBusNodeInfo.new_for_xml(self.XML).interfaces[0]
        self.enregistrement = bus.register_object("/Fenetre", info, self.appel, None, None)
        self.numero = 0

    def arrete(self):
        """Takes the object off the bus, which the next Fenetres of this
        process puts there again."""
        bus.unregister_object(self.enregistrement)

    def appel(self, _c, _e, _chemin, _iface, methode, arguments, invocation):
        if methode == "Place":
            titre, place = arguments.unpack()
            self.places[titre] = tuple(float(v) for v in place.split())
        invocation.return_value(None)

    def script(self, texte, titre, secondes):
        """Runs the KWin script texte until it has called back with the place
        of the window titled titre; that place, or None after secondes."""
        chemin = os.path.join(os.environ.get("TMPDIR", "/tmp"), "fenetre-kde.js")
        with open(chemin, "w") as f:
            f.write(texte)
        kwin = ("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting")
        fin = time.monotonic() + secondes
        self.places.pop(titre, None)
        while time.monotonic() < fin:
            self.numero += 1
            nom = f"solmarin-fenetre-{self.numero}"
            ident = bus.call_sync(*kwin, "loadScript", GLib.Variant("(ss)", (chemin, nom)),
                                  GLib.VariantType("(i)"), Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
            # kwin 6 names the script's object by its number.
            bus.call_sync("org.kde.KWin", f"/Scripting/Script{ident}", "org.kde.kwin.Script", "run", None, None,
                          Gio.DBusCallFlags.NONE, 10000, None)
            attend(lambda: titre in self.places, 1.0)
            bus.call_sync(*kwin, "unloadScript", GLib.Variant("(s)", (nom,)), None, Gio.DBusCallFlags.NONE,
                          10000, None)
            if titre in self.places:
                return self.places[titre]
            time.sleep(0.1)
        return None

    def js(self, titre, coin=None):
        """A KWin script that sends the client area's place of the window
        titled titre back, after moving the window so that its client area's
        corner lies at coin = (x, y) points if given (run again, it moves it
        nowhere new)."""
        bouge = ""
        if coin is not None:
            bouge = f"""const f = w.frameGeometry, c = w.clientGeometry;
        w.frameGeometry = {{x: {coin[0]!r} - (c.x - f.x), y: {coin[1]!r} - (c.y - f.y),
                           width: f.width, height: f.height}};
        """
        return f"""for (const w of workspace.windowList())
    if (w.caption == {titre!r}) {{
        {bouge}const g = w.clientGeometry;
        // Numbers cross D-Bus as whatever type their value suggests: sent as text.
        callDBus({bus.get_unique_name()!r}, "/Fenetre", "org.solmarin.Fenetre", "Place",
                 w.caption, [g.x, g.y, g.width, g.height].join(" "));
    }}
"""

    def place(self, titre, secondes=20):
        """(x, y, width, height) of the client area of the window titled
        titre, in points; None if no such window is mapped within secondes."""
        return self.script(self.js(titre), titre, secondes)

    def deplace(self, titre, x, y, secondes=20):
        """Moves the window titled titre so that its client area's corner
        lies at (x, y) points, as a drag of its title bar may; its client
        area's new place, as place() gives it."""
        return self.script(self.js(titre, (x, y)), titre, secondes)
