"""kwin_wayland as a fixture, for the system tests on KDE Plasma: its output
drawn into a window of a private Xvfb (kwin_wayland --x11-display), on the
shared session bus, whose accessibility bus this process reads; its scale set
with kscreen-doctor, as KDE's display settings set it. kwin draws without a
GPU through QPainter and then offers no screenshot of its own (its
ScreenShot2 interface needs OpenGL), hence Xvfb rather than kwin's virtual
backend. A test module takes it with pytest_plugins = ("kwin",)."""
import os
import pathlib
import re
import subprocess

import pytest

from session import attend, nom_present, outil, qt_sans_echelle_wayland

# The output's size in device pixels; kwin's window, alone on Xvfb's screen,
# lies at its corner, one X pixel a device pixel.
TAILLE = os.environ.get("TAILLE_KDE", "1920x1080")
SOCKET = "wayland-kde"
XML_FAUX = "/usr/share/plasma-wayland-protocols/fake-input.xml"


class Kwin:
    """A running kwin_wayland: its output scale, its size (width, height) in
    device pixels, its process."""

    def __init__(self, echelle, taille, processus):
        self.echelle, self.taille, self.processus = echelle, taille, processus


def champ_kscreen(champ, colonne):
    """Column colonne (from 1) of the first line of kscreen-doctor -o whose
    first word is champ, its colours taken out; None if there is none."""
    sortie = subprocess.run(["kscreen-doctor", "-o"], capture_output=True, text=True).stdout
    for ligne in re.sub(r"\x1b\[[0-9;]*m", "", sortie).splitlines():
        mots = ligne.split()
        if mots and mots[0] == champ and len(mots) >= colonne:
            return mots[colonne - 1]
    return None


def echelle_kscreen():
    """The scale kscreen-doctor reports for the output, or None."""
    try:
        return float(champ_kscreen("Scale:", 2))
    except (TypeError, ValueError):
        return None


@pytest.fixture
def kwin(request, atspi, demarre_xvfb, lance, programme, monkeypatch, tmp_path):
    """kwin_wayland at the output scale of the test's parameter, ready (its
    Wayland socket there and org.kde.KWin on the bus) and at that scale, with
    WAYLAND_DISPLAY set to it; it and its Xvfb end with the test. Its
    settings are the test's own, so each kwin starts at scale 1 and
    forgets the last one's output settings. Skips, saying what is missing,
    without a Qt that follows fractional scales on Wayland (6.5 or later),
    kwin_wayland, kscreen-doctor, ImageMagick, pyatspi, pywayland or the
    fake-input protocol's description."""
    raison = qt_sans_echelle_wayland(programme)
    if raison:
        pytest.skip(raison)
    for nom in ("kwin_wayland", "kscreen-doctor", "import"):
        outil(nom)
    pytest.importorskip("pyatspi", reason="python3-pyatspi is not installed")
    pytest.importorskip("pywayland.client", reason="python3-pywayland is not installed")
    if not os.access(XML_FAUX, os.R_OK):
        pytest.skip("plasma-wayland-protocols is not installed")
    s = float(request.param)
    largeur, hauteur = (int(v) for v in TAILLE.split("x"))
    configuration = tmp_path / "config"
    configuration.mkdir()
    monkeypatch.setenv("XDG_CONFIG_HOME", str(configuration))
    # Where the fake-input client, the KWin scripts and the screens go.
    monkeypatch.setenv("TMPDIR", str(tmp_path))
    # The fake-input protocol is kwin's to give to the clients its desktop
    # entries allow; the test's own client has none.
    monkeypatch.setenv("KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1")
    demarre_xvfb(f"{TAILLE}x24")
    serveur = lance("kwin_wayland", "--x11-display", os.environ["DISPLAY"], "--width", largeur, "--height", hauteur,
                    "--no-lockscreen", "--no-global-shortcuts", "--socket", SOCKET, nom=f"kwin-{request.param}")
    run = pathlib.Path(os.environ["XDG_RUNTIME_DIR"])

    def pret():
        return (run / SOCKET).is_socket() and nom_present("org.kde.KWin")

    assert attend(lambda: pret() or not serveur.vivant(), 30, pas=0.1) and serveur.vivant() and pret(), \
        "kwin_wayland did not start within 30 s; its log's end:\n" + "\n".join(serveur.log().splitlines()[-30:])
    monkeypatch.setenv("WAYLAND_DISPLAY", SOCKET)
    sortie = champ_kscreen("Output:", 3)
    assert sortie, "kscreen-doctor -o names no output of kwin"
    regle = subprocess.run(["kscreen-doctor", f"output.{sortie}.scale.{request.param}"], capture_output=True,
                           text=True)
    # kwin may report the new scale a moment after kscreen-doctor returns.
    assert regle.returncode == 0 and attend(lambda: abs((echelle_kscreen() or 0) - s) < 1e-6, 10, pas=0.1), \
        f"kscreen-doctor did not set the scale of {sortie} to {request.param} (it reports {echelle_kscreen()}):" \
        f" {regle.stdout}{regle.stderr}"
    return Kwin(s, (largeur, hauteur), serveur)
