"""The program natively on Wayland: weston's headless backend, Qt's wayland
platform. The client's protocol log (WAYLAND_DEBUG=client) says what it
asked for and what it got."""
import os
import re
import signal

import pytest

from session import attend, outil

# A line of the protocol log: "[1234.567] xdg_surface@12.configure(...)" up
# to libwayland 1.22, "[1234.567] {queue} xdg_surface#12.configure(...)"
# from 1.23, later with the time of day "[09:39:38.029237] ...".
OBJET = r"[@#][0-9]+"
DEBUT = r"^\[ *[0-9.:]+\] +(\{[^}]*\} +)?"


@pytest.fixture
def weston(lance, monkeypatch):
    """weston headless on a socket of its own, ready once the socket exists."""
    outil("weston")
    socket = "solmarin-test"
    serveur = lance("weston", "--backend=headless-backend.so", f"--socket={socket}", "--idle-time=0",
                    nom="weston")
    chemin = os.path.join(os.environ["XDG_RUNTIME_DIR"], socket)
    assert attend(lambda: os.path.exists(chemin) or not serveur.vivant(), 10, pas=0.05) and \
        serveur.vivant(), f"weston did not start; its log:\n{serveur.log()}"
    monkeypatch.setenv("WAYLAND_DISPLAY", socket)
    return serveur


def test_a_fixed_window_drawn_and_ended_by_sigterm_with_0(weston, lance, programme, disposition):
    def par_defaut():
        signal.signal(signal.SIGTERM, signal.SIG_DFL)

    # Without Qt's own title bar, which weston 14 leaves to the client: the
    # sizes are then the window's own.
    solmarin = lance(programme, env={"QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "client",
                                     "QT_WAYLAND_DISABLE_WINDOWDECORATION": "1"}, preexec_fn=par_defaut)

    def cherche(motif):
        return re.search(motif, solmarin.log(), re.MULTILINE)

    def configuree():
        return 'set_title("Solmarin")' in solmarin.log() and cherche(DEBUT + rf"xdg_surface{OBJET}\.configure")

    assert attend(lambda: configuree() or not solmarin.vivant(), 30, pas=0.05) and configuree(), \
        f"no window \"Solmarin\" configured by weston (the program {'runs' if solmarin.vivant() else 'ended'}):\n" \
        + "\n".join(l for l in solmarin.log().splitlines() if not l.startswith("["))
    taille = f"({disposition['FENETRE_LARGEUR']}, {disposition['FENETRE_HAUTEUR']})"
    for borne in ("min", "max"):
        demandes = re.findall(rf"xdg_toplevel{OBJET}\.set_{borne}_size\(([0-9]+, [0-9]+)\)", solmarin.log())
        assert demandes and f"({demandes[-1]})" == taille, \
            f"set_{borne}_size asked {demandes or 'nothing'}, not {taille}: not a fixed window"

    # The first picture: a buffer attached to a surface, then committed.
    def premiere_image():
        return cherche(DEBUT + rf"-> wl_surface{OBJET}\.attach\(wl_buffer") and \
            cherche(DEBUT + rf"-> wl_surface{OBJET}\.commit\(\)")

    assert attend(lambda: premiere_image() or not solmarin.vivant(), 30, pas=0.05) and premiere_image(), \
        "no picture committed within 30 s"
    assert solmarin.vivant(), "the program did not stay up after its first picture"
    solmarin.signale(signal.SIGTERM)
    statut = solmarin.attend_fin()
    assert statut == 0, f"exit status {statut} after SIGTERM, not 0"
    ecrites = [l for l in solmarin.log().splitlines() if l and not re.match(r"^\[ *[0-9.:]+\]", l)]
    assert not ecrites, f"the program wrote more than its protocol log on Wayland: {ecrites}"
