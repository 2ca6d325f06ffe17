"""The program where no graphical display can be opened: exit status 1 (no
abort, so no core dump) and exactly one line on stderr, in French, naming
DISPLAY and WAYLAND_DISPLAY."""
import os
import pathlib
import resource
import socket
import subprocess

import pytest


def numero_libre(depuis):
    """A display number with no server and no socket."""
    n = depuis
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return n


@pytest.fixture
def serveur_muet():
    """A display that accepts the connection and never answers."""
    os.makedirs("/tmp/.X11-unix", exist_ok=True)
    numero = numero_libre(201)
    chemin = f"/tmp/.X11-unix/X{numero}"
    s = socket.socket(socket.AF_UNIX)
    s.bind(chemin)
    s.listen(8)
    yield f":{numero}"
    s.close()
    os.unlink(chemin)


CAS = {
    "no-variable": {},
    "display-without-server": {"DISPLAY": f":{numero_libre(200)}"},
    "silent-server": {"DISPLAY": "muet"},
    "wayland-without-compositor": {"QT_QPA_PLATFORM": "wayland",
                                   "WAYLAND_DISPLAY": "solmarin-absent"},
}


@pytest.mark.parametrize("variables", CAS.values(), ids=CAS.keys())
def test_without_display_one_french_line_and_status_1(variables, programme, serveur_muet, tmp_path):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY",
                                                            "QT_QPA_PLATFORM")}
    env.update({k: (serveur_muet if v == "muet" else v) for k, v in variables.items()})
    # A core dump, if the program aborted, would land in its folder.
    def coeur_permis():
        resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))

    # The silent server is given up after 10 s: 30 s bounds a hang only.
    fin = subprocess.run([programme], env=env, cwd=tmp_path, capture_output=True, text=True,
                         timeout=30, preexec_fn=coeur_permis)
    lignes = fin.stderr.splitlines()
    assert fin.returncode == 1, f"exit status {fin.returncode}, not 1; stderr:\n{fin.stderr}"
    assert len(lignes) == 1, f"{len(lignes)} lines on stderr, not 1:\n{fin.stderr}"
    assert "ouvrir un affichage graphique" in lignes[0] and "DISPLAY" in lignes[0] and \
        "WAYLAND_DISPLAY" in lignes[0], f"the line does not say what was looked at: {lignes[0]}"
    assert not list(pathlib.Path(tmp_path).glob("core*")), "the program dumped core"
