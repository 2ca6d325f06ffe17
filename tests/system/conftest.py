"""The servers the program meets on a desktop, each a fixture: started for a
test, yielded, and ended when the test ends, whatever happened in it."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import pytest

from session import Fenetre, Processus, application_de, attend, fenetre_visible, nom_present, outil, premiere_ligne, \
    qt_sans_echelle_wayland

RACINE = pathlib.Path(__file__).resolve().parents[2]
# The helpers the shell scripts share with these tests: the window's grid,
# the contrast (ecran.py), the window's places (disposition.py).
sys.path.insert(0, str(RACINE / "scripts" / "system"))

import disposition as _disposition  # noqa: E402

TITRE = "Solmarin"


def pytest_addoption(parser):
    parser.addoption("--build", default=str(RACINE / "build"),
                     help="the build folder: the program, its tools and test binaries")
    parser.addoption("--programme", default=None,
                     help="the program to run (default: BUILD/solmarin)")


@pytest.fixture(scope="session")
def build(request):
    return pathlib.Path(request.config.getoption("--build")).resolve()


@pytest.fixture(scope="session")
def programme(request, build):
    chemin = pathlib.Path(request.config.getoption("--programme") or build / "solmarin").resolve()
    if not os.access(chemin, os.X_OK):
        pytest.fail(f"{chemin} is missing: build it first (make build)")
    return chemin


@pytest.fixture(scope="session")
def disposition(programme):
    """The window's places in points, from the disposition.env the build writes."""
    try:
        return _disposition.lit(str(programme))
    except SystemExit as e:
        pytest.fail(str(e))


@pytest.fixture(autouse=True)
def environnement(monkeypatch, tmp_path):
    """Every test starts with no display, no session bus and a private
    XDG_RUNTIME_DIR; the servers' fixtures then set what they provide."""
    for nom in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM",
                "QT_SCREEN_SCALE_FACTORS", "QT_QPA_PLATFORMTHEME", "GTK_THEME"):
        monkeypatch.delenv(nom, raising=False)
    run = tmp_path / "run"
    run.mkdir(mode=0o700)
    monkeypatch.setenv("XDG_RUNTIME_DIR", str(run))
    return run


@pytest.fixture
def lance(tmp_path):
    """lance(ARG..., env={VAR: VALUE}, nom=NAME): starts a process with the
    test's environment and those variables, its output in NAME.log; every
    process still running when the test ends is ended."""
    lances = []

    def demarre(*args, env=None, nom="programme", **options):
        processus = Processus(args, tmp_path / f"{nom}.log", env={**os.environ, **(env or {})},
                              **options)
        lances.append(processus)
        return processus

    yield demarre
    for processus in reversed(lances):
        processus.termine()


def _lance_et_lit(lance, nom, commande):
    """Starts the server that commande(FD) gives, which writes one line to
    the descriptor FD once it is ready (its display, its address); returns
    the process and that line, or None if none came within 10 s."""
    lecture, ecriture = os.pipe()
    try:
        serveur = lance(*commande(ecriture), nom=nom, pass_fds=(ecriture,))
    finally:
        os.close(ecriture)
    try:
        return serveur, premiere_ligne(lecture, 10, serveur)
    finally:
        os.close(lecture)


@pytest.fixture
def demarre_xvfb(lance, monkeypatch):
    """demarre_xvfb(SCREEN, ARG...): a private Xvfb with that first screen
    (1024x768x24) and any further arguments, DISPLAY set to it. Xvfb picks a
    free display and writes its number once it accepts clients."""
    def demarre(ecran="1024x768x24", *args):
        outil("Xvfb")
        serveur, numero = _lance_et_lit(
            lance, "xvfb", lambda fd: ["Xvfb", "-displayfd", str(fd), "-screen", "0", ecran, *args,
                                       "-nolisten", "tcp"])
        assert numero, f"Xvfb did not start within 10 s; its log:\n{serveur.log()}"
        monkeypatch.setenv("DISPLAY", f":{numero}")
        return serveur

    return demarre


@pytest.fixture
def xvfb(demarre_xvfb):
    """A private Xvfb of one 1024 x 768 screen."""
    return demarre_xvfb()


@pytest.fixture
def bus_session(lance, monkeypatch, tmp_path):
    """A private session bus, with its own HOME; the services it starts by
    activation are in its process group and end with it."""
    outil("dbus-daemon")
    home = tmp_path / "home"
    home.mkdir(mode=0o700)
    monkeypatch.setenv("HOME", str(home))
    monkeypatch.setenv("TMPDIR", str(tmp_path))
    bus, adresse = _lance_et_lit(
        lance, "dbus", lambda fd: ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                   f"--print-address={fd}"])
    assert adresse, f"the session bus did not start within 10 s; its log:\n{bus.log()}"
    monkeypatch.setenv("DBUS_SESSION_BUS_ADDRESS", adresse)
    return bus


def _bus_accessible_repond():
    return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                           "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                          capture_output=True).returncode == 0


@pytest.fixture
def bus_accessible(bus_session):
    """The session's accessibility bus: asking for its address starts
    at-spi-bus-launcher by activation, which starts the registry."""
    outil("dbus-send")
    outil("/usr/libexec/at-spi-bus-launcher")
    assert attend(_bus_accessible_repond, 10, pas=0.1), \
        f"the accessibility bus did not answer within 10 s; the bus's log:\n{bus_session.log()}"
    return bus_session


@pytest.fixture
def fenetre():
    """fenetre(PROCESS): the id of the program's window once it is mapped on
    the X server; fails, with the program's log, if it ends first or 30 s pass."""
    def attend_fenetre(processus, delai=30):
        id_fenetre = attend(lambda: fenetre_visible(TITRE) or (not processus.vivant() and "fin"),
                            delai, pas=0.05)
        assert id_fenetre and id_fenetre != "fin", (
            ("the program ended before its window was mapped" if id_fenetre else
             f"no window \"{TITRE}\" mapped within {delai} s") + f"; its log:\n{processus.log()}")
        return id_fenetre

    return attend_fenetre


@pytest.fixture(scope="session")
def bus_partage(tmp_path_factory):
    """One session bus and its accessibility bus for the whole run, for the
    tests that read AT-SPI in this process: pyatspi keeps the first
    accessibility bus it connects to until the process ends."""
    outil("dbus-daemon")
    outil("dbus-send")
    outil("/usr/libexec/at-spi-bus-launcher")
    dossier = tmp_path_factory.mktemp("bus")
    lecture, ecriture = os.pipe()
    try:
        bus = Processus(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                         f"--print-address={ecriture}"], dossier / "dbus.log", pass_fds=(ecriture,))
    finally:
        os.close(ecriture)
    try:
        adresse = premiere_ligne(lecture, 10, bus)
        assert adresse, f"the session bus did not start within 10 s; its log:\n{bus.log()}"
        yield adresse
    finally:
        os.close(lecture)
        bus.termine()


@pytest.fixture
def atspi(bus_partage, monkeypatch, tmp_path):
    """The shared session bus for this test, its accessibility bus up.
    libatspi asks each application it meets for a bus of its own
    (org.a11y.atspi.Application.GetApplicationBusAddress) unless
    ATSPI_DISABLE_P2P is set; Qt's bridge does not answer that call and writes
    a warning in the program's output, which the tests read: this process
    reads the program over the accessibility bus only."""
    home = tmp_path / "home"
    home.mkdir(mode=0o700)
    monkeypatch.setenv("HOME", str(home))
    monkeypatch.setenv("ATSPI_DISABLE_P2P", "1")
    monkeypatch.setenv("DBUS_SESSION_BUS_ADDRESS", bus_partage)
    assert attend(_bus_accessible_repond, 10, pas=0.1), "the accessibility bus did not answer within 10 s"
    return bus_partage


@pytest.fixture
def fenetre_accessible(xvfb, atspi, lance, programme):
    """The program with Qt's AT-SPI bridge on, once it is on the bus, read in
    this process with pyatspi; what it announces is gathered in
    accessibilite.annonces meanwhile."""
    pyatspi = pytest.importorskip("pyatspi", reason="python3-pyatspi is not installed")
    import accessibilite as a
    outil("xdotool")
    solmarin = lance(programme, env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb"})

    app = attend(lambda: application_de(solmarin.pid), 20.0)
    assert app is not None, f"the program is not on the accessibility bus within 20 s; its log:\n{solmarin.log()}"
    del a.annonces[:]
    pyatspi.Registry.registerEventListener(a.sur_montre, "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(a.sur_annonce, "object:announcement")
    yield Fenetre(app, solmarin)
    pyatspi.Registry.deregisterEventListener(a.sur_montre, "object:state-changed:showing")
    pyatspi.Registry.deregisterEventListener(a.sur_annonce, "object:announcement")


class Sway:
    """sway headless and what runs beside it, as the user sway accepts:
    sway refuses to run as root (a chroot's tests, the gate), so there
    everything of the session runs as nobody, from a folder nobody reads.
    With comme_moi, it runs as the test's own user, on the test's session and
    accessibility buses (the sway of Debian 13 and later runs as root)."""

    def __init__(self, lance, dossier, comme_moi=False):
        self.lance, self.dossier = lance, dossier
        self.comme = []
        if os.geteuid() == 0 and not comme_moi:
            self.comme = [outil("setpriv"), "--reuid=65534", "--regid=65534", "--clear-groups"]
            os.chown(dossier, 65534, 65534)
        self.run = dossier / "run"
        self.run.mkdir(mode=0o700)
        if self.comme:
            os.chown(self.run, 65534, 65534)
        self.env = {"XDG_RUNTIME_DIR": str(self.run), "HOME": str(dossier)}
        self.processus = []

    def copie(self, chemin):
        """A copy of CHEMIN that the session's user can run."""
        cible = self.dossier / os.path.basename(chemin)
        shutil.copy(chemin, cible)
        os.chmod(cible, 0o755)
        return cible

    def demarre(self, configuration):
        (self.dossier / "sway.conf").write_text(configuration)
        self.serveur = self.lance_ici("sway", "-c", self.dossier / "sway.conf", nom="sway",
                                      env={"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                                       "WLR_RENDERER": "pixman"})

        def sockets():
            noms = sorted(os.listdir(self.run)) if os.access(self.run, os.R_OK) else []
            wayland = [n for n in noms if n.startswith("wayland-") and not n.endswith(".lock")]
            ipc = [n for n in noms if n.startswith("sway-ipc.")]
            return (wayland[0], ipc[0]) if wayland and ipc else None

        pret = attend(lambda: sockets() or (not self.serveur.vivant() and "fin"), 10, pas=0.05)
        assert pret and pret != "fin", "sway did not start; its log's end:\n" + "\n".join(
            [l for l in self.serveur.log().splitlines() if "[DEBUG]" not in l][-20:])
        self.env.update({"WAYLAND_DISPLAY": pret[0], "SWAYSOCK": str(self.run / pret[1])})
        return self

    def lance_ici(self, *args, env=None, nom="programme", **options):
        """A process of the session, as its user."""
        processus = self.lance(*self.comme, *args, env={**self.env, **(env or {})}, nom=nom, **options)
        self.processus.append(processus)
        return processus

    def termine(self):
        for processus in reversed(self.processus):
            processus.termine()

    def commande(self, *args, **options):
        """A command of the session run to its end, as its user."""
        return subprocess.run([*self.comme, *[str(a) for a in args]], env={**os.environ, **self.env},
                              **options)


def _sway(lance, monkeypatch, comme_moi):
    outil("sway")
    dossier = pathlib.Path(tempfile.mkdtemp(prefix="solmarin-sway-"))
    monkeypatch.delenv("DISPLAY", raising=False)
    session = Sway(lance, dossier, comme_moi)
    try:
        yield session
    finally:
        session.termine()
        shutil.rmtree(dossier, ignore_errors=True)


@pytest.fixture
def sway(lance, monkeypatch):
    """sway: Sway(...).demarre(CONFIGURATION) starts it, ready once both its
    sockets exist; it ends with the test."""
    yield from _sway(lance, monkeypatch, False)


@pytest.fixture
def sway_accessible(lance, monkeypatch, atspi):
    """The same sway, its session run as the test's user on the shared
    session bus, so that the program's objects reach this process's pyatspi."""
    yield from _sway(lance, monkeypatch, True)


@pytest.fixture
def gnome(atspi, lance, programme, monkeypatch, tmp_path):
    """gnome-shell headless on Wayland, on the shared session bus:
    gnome(SIZE) starts one with a virtual monitor of SIZE (1920x1080), ending
    the one before, and returns it once its remote desktop, its screenshots
    and its Wayland socket are there. Around it: a private system bus, which
    answers that logind, the accounts and the network do not run; the
    settings from a key file, not dconf (fractional scales, which mutter 48
    keeps behind an experimental feature, on by default from mutter 50; no
    animations; no key repeat, since each key of the remote desktop is a
    D-Bus call of its own, and a late release would repeat it); PipeWire for
    the screen-cast stream the remote desktop needs. It needs a Qt that
    follows fractional scales on Wayland (6.5 or later)."""
    raison = qt_sans_echelle_wayland(programme)
    if raison:
        pytest.skip(raison)
    for nom in ("gnome-shell", "pipewire", "convert", "dbus-daemon"):
        outil(nom)
    pytest.importorskip("pyatspi", reason="python3-pyatspi is not installed")
    pytest.importorskip("PIL", reason="python3-pil is not installed")
    systeme, adresse = _lance_et_lit(
        lance, "bus-systeme", lambda fd: ["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf",
                                          "--nofork", "--nopidfile", f"--print-address={fd}"])
    assert adresse, f"the private system bus did not start within 10 s; its log:\n{systeme.log()}"
    monkeypatch.setenv("DBUS_SYSTEM_BUS_ADDRESS", adresse)
    configuration = tmp_path / "config"
    (configuration / "glib-2.0" / "settings").mkdir(parents=True)
    (configuration / "glib-2.0" / "settings" / "keyfile").write_text(
        "[org/gnome/mutter]\nexperimental-features=['scale-monitor-framebuffer']\n"
        "[org/gnome/desktop/interface]\nenable-animations=false\n"
        "[org/gnome/desktop/peripherals/keyboard]\nrepeat=false\n")
    monkeypatch.setenv("GSETTINGS_BACKEND", "keyfile")
    monkeypatch.setenv("XDG_CONFIG_HOME", str(configuration))
    # Where the screenshots go (bureau_gnome.ecran), kept with the test.
    monkeypatch.setenv("TMPDIR", str(tmp_path))
    run = pathlib.Path(os.environ["XDG_RUNTIME_DIR"])
    pw = lance("pipewire", nom="pipewire")
    assert attend(lambda: (run / "pipewire-0").is_socket() or not pw.vivant(), 10, pas=0.05) and pw.vivant(), \
        f"PipeWire did not start within 10 s; its log:\n{pw.log()}"
    courant = []

    def pret():
        return nom_present("org.gnome.Mutter.RemoteDesktop") and nom_present("org.gnome.Shell.Screenshot") \
            and (run / "wayland-0").is_socket()

    def demarre(taille="1920x1080"):
        while courant:
            courant.pop().termine()
        monkeypatch.delenv("WAYLAND_DISPLAY", raising=False)
        shell = lance("gnome-shell", "--headless", "--wayland", "--no-x11", "--virtual-monitor", taille,
                      nom=f"gnome-shell-{taille}")
        courant.append(shell)
        assert attend(lambda: pret() or not shell.vivant(), 60, pas=0.1) and shell.vivant() and pret(), \
            "gnome-shell did not start within 60 s; its log's end:\n" + "\n".join(shell.log().splitlines()[-30:])
        monkeypatch.setenv("WAYLAND_DISPLAY", "wayland-0")
        return shell

    return demarre
