"""What the system tests do beside the program, in one place: wait for a
condition, start and end a process whatever happens, find the program's
window on an X server. The fixtures of conftest.py are built from these."""
import os
import pathlib
import re
import select
import shutil
import signal
import subprocess
import time

import pytest


def attend(condition, delai, pas=0.02):
    """CONDITION's first true value, asked every PAS seconds; None once DELAI
    seconds have passed (a readiness wait: the caller says what was missing)."""
    limite = time.monotonic() + delai
    while True:
        valeur = condition()
        if valeur:
            return valeur
        if time.monotonic() > limite:
            return None
        time.sleep(pas)


def outil(nom):
    """The path of the tool NAME, or the test is skipped, saying which."""
    chemin = shutil.which(nom) or (nom if os.path.isabs(nom) and os.access(nom, os.X_OK) else None)
    if chemin is None:
        pytest.skip(f"{nom} is not installed (scripts/dev/deps.sh systeme)")
    return chemin


class Processus:
    """A process started in a group of its own, its output in a log file,
    so that ending it ends whatever it started too."""

    def __init__(self, args, journal, env=None, **options):
        self.args = [str(a) for a in args]
        self.journal = journal
        with open(journal, "wb") as sortie:
            # Its output in the log, or (stdout=PIPE) its errors only.
            stdout = options.pop("stdout", sortie)
            options.setdefault("stdin", subprocess.DEVNULL)
            self.popen = subprocess.Popen(self.args, stdout=stdout,
                                          stderr=subprocess.STDOUT if stdout is sortie else sortie,
                                          env=env, start_new_session=True, **options)
        self.pid = self.popen.pid

    def vivant(self):
        return self.popen.poll() is None

    def log(self):
        try:
            with open(self.journal, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def attend_fin(self, delai=60):
        """Its exit status, or None if it still runs after DELAI seconds
        (a bound against a hang, never a measure of speed)."""
        try:
            return self.popen.wait(delai)
        except subprocess.TimeoutExpired:
            return None

    def signale(self, sig):
        if self.vivant():
            self.popen.send_signal(sig)

    def termine(self, delai=10):
        """SIGTERM to its group, as a session's end does; SIGKILL after DELAI."""
        for sig, attente in ((signal.SIGTERM, delai), (signal.SIGKILL, 10)):
            if self.popen.poll() is not None:
                break
            try:
                os.killpg(self.pid, sig)
            except ProcessLookupError:
                break
            try:
                self.popen.wait(attente)
            except subprocess.TimeoutExpired:
                pass
        # Whatever it started in its group goes too.
        try:
            os.killpg(self.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        return self.popen.poll()


def nom_present(nom):
    """NAME is owned on the session bus of this process's environment."""
    r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{nom}"],
                       capture_output=True, text=True)
    return r.returncode == 0 and "boolean true" in r.stdout


def premiere_ligne(fd, delai, processus):
    """The first line written on file descriptor FD, once it comes (a
    server's readiness), or None if PROCESSUS ends or DELAI passes first."""
    lu = b""
    limite = time.monotonic() + delai
    while b"\n" not in lu:
        reste = limite - time.monotonic()
        if reste <= 0:
            return None
        pret, _, _ = select.select([fd], [], [], min(reste, 0.1))
        if pret:
            morceau = os.read(fd, 256)
            if not morceau:
                return None
            lu += morceau
        elif not processus.vivant():
            return None
    return lu.split(b"\n", 1)[0].decode()


def xwininfo(*args):
    return subprocess.run(["xwininfo", *args], capture_output=True, text=True).stdout


def fenetre_visible(titre):
    """The id of the viewable top-level window titled TITRE, or None."""
    for ligne in xwininfo("-root", "-tree").splitlines():
        champs = ligne.split()
        if len(champs) > 1 and champs[1] == f'"{titre}":':
            if "Map State: IsViewable" in xwininfo("-id", champs[0]):
                return champs[0]
    return None


def geometrie(id_fenetre):
    """The window's place on the root window and its size, in device pixels:
    (x, y, width, height)."""
    infos = {}
    for ligne in xwininfo("-id", id_fenetre).splitlines():
        cle, _, valeur = ligne.strip().partition(":")
        infos[cle] = valeur.strip()
    return (int(infos["Absolute upper-left X"]), int(infos["Absolute upper-left Y"]),
            int(infos["Width"]), int(infos["Height"]))


def application_de(pid):
    """The program of process PID on the accessibility bus, once its window
    is there (pyatspi, in this process)."""
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "solmarin" and app.get_process_id() == pid:
            return app if any(o is not None for o in app) else None
    return None


class Fenetre:
    """The program's window on the accessibility bus: its application, its
    frame, its objects by name."""

    def __init__(self, app, processus):
        self.app, self.processus = app, processus
        self.cadres = [o for o in app if o is not None]
        self.cadre = self.cadres[0]
        from accessibilite import tous
        self.par_nom = {}
        for o in tous(self.cadre):
            self.par_nom.setdefault(o.name, o)

    def __getitem__(self, nom):
        return self.par_nom[nom]

    def focus(self):
        from accessibilite import focalise
        return focalise(self.cadre)

    def boite_ouverte(self):
        import pyatspi
        return any(o.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) for o in self.app if o is not None)


def qt_du_programme(programme):
    """The program's Qt: (major, minor) and the folder of its libraries, as
    the dynamic linker finds them; (None, None) if it finds none."""
    liens = subprocess.run(["ldd", str(programme)], capture_output=True, text=True).stdout
    coeur = re.search(r"libQt6Core\.so[^ ]* => (\S+)", liens)
    version = re.search(r"libQt6Core\.so\.([0-9]+)\.([0-9]+)", os.path.realpath(coeur.group(1))) if coeur else None
    if version is None:
        return None, None
    return tuple(map(int, version.groups())), pathlib.Path(coeur.group(1)).parent


def qt_sans_echelle_wayland(programme):
    """Why the program's Qt cannot follow a fractional scale on Wayland
    (older than 6.5, or no Wayland plugin), or None."""
    version, dossier = qt_du_programme(programme)
    if version is None or version < (6, 5):
        quelle = ".".join(map(str, version)) if version else "of unknown version"
        return f"Qt {quelle} has no fractional scaling on Wayland (6.5 or later)"
    if not list((dossier / "qt6/plugins/platforms").glob("libqwayland*.so")):
        return "Qt's Wayland plugin (qt6-wayland) is not installed"
    return None
