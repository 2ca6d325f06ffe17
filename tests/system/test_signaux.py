"""The session's signals on a real X server: each closes the window as its
close button does, and the program ends with exit status 0."""
import signal

import pytest

from session import fenetre_visible


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT, signal.SIGHUP],
                         ids=lambda s: s.name)
def test_a_signal_closes_the_window_and_exits_0(sig, xvfb, lance, fenetre, programme):
    # The program keeps a signal it was started with ignored (nohup, a
    # background job of a shell without job control): started with the
    # three back to their default handling, whatever this run got.
    def par_defaut():
        for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(s, signal.SIG_DFL)

    solmarin = lance(programme, env={"QT_QPA_PLATFORM": "xcb"}, preexec_fn=par_defaut)
    fenetre(solmarin)
    solmarin.signale(sig)
    statut = solmarin.attend_fin()
    assert statut == 0, f"exit status {statut} after {sig.name}, not 0; its log:\n{solmarin.log()}"
    assert fenetre_visible("Solmarin") is None, f"the window is still shown after {sig.name}"
