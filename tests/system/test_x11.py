"""The program on a real X server (Xvfb, Qt's xcb platform), closed as a
window manager closes it: a WM_DELETE_WINDOW message."""
import os
import subprocess

import pytest

from session import fenetre_visible


@pytest.mark.parametrize("locale", [None, "fr_FR.UTF-8"], ids=["no-locale", "fr_FR.UTF-8"])
def test_closed_by_the_window_manager_it_exits_0(locale, xvfb, lance, fenetre, programme, build,
                                                 monkeypatch):
    for nom in list(os.environ):
        if nom in ("LANG", "LANGUAGE") or nom.startswith("LC_"):
            monkeypatch.delenv(nom)
    if locale:
        monkeypatch.setenv("LANG", locale)
        monkeypatch.setenv("LC_ALL", locale)
    ferme = build / "tools" / "fermefenetre"
    assert os.access(ferme, os.X_OK), f"{ferme} is missing: build it first"
    solmarin = lance(programme, env={"QT_QPA_PLATFORM": "xcb"})
    id_fenetre = fenetre(solmarin)

    subprocess.run([ferme, id_fenetre], check=True)
    statut = solmarin.attend_fin()
    assert statut is not None, f"still running 60 s after WM_DELETE_WINDOW; its log:\n{solmarin.log()}"
    assert statut == 0, f"exit status {statut} after WM_DELETE_WINDOW, not 0; its log:\n{solmarin.log()}"
    assert fenetre_visible("Solmarin") is None, "the window is still shown after the program ended"
