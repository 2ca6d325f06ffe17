#!/usr/bin/python3
"""The window's drag and slider on a real X server, against a bare window.

For each scale (QT_SCALE_FACTOR), one Xvfb runs the programs given and the
floor (bench/plancher_fenetre: the same controls, its chart an image of the
screen's own pixels, filled in place and copied 1:1 where it changed), side
by side. xdotool then drives each in turn, in interleaved rounds: a drag of
ACTIONS moves across the chart, one chart column a move, and ACTIONS slider
steps (Up and Down in turn, the slider focused). What is measured is each
process's CPU time (all its threads, from /proc/PID/task/*/schedstat) from
just before the first action to the moment the process is idle again, divided
by the number of actions; the medians of the rounds are printed, and each
program's ratio to the floor's.

  bench/fenetre-x11.py [--echelles 1 1.5 2 3 4] [--tours 3] [--actions 120]
                       --plancher build-bench/bench/plancher_fenetre
                       NAME=PROGRAM [NAME=PROGRAM...]

The machine is shared: the ratios of one run are what to read, not the times.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# Where the window lies, in points, as the build writes it beside the program
# (disposition.env, read by the system tests' helper).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "system"))
import disposition  # noqa: E402

# Filled from the disposition.env beside the first program, before any window.
PLACES = {}
# The windows lie side by side from the screen's left edge, this far apart.
ECART_FENETRES = 10


def pas_fenetres():
    return PLACES["FENETRE_LARGEUR"] + ECART_FENETRES


PAS_DRAG = 0.004     # seconds between two moves: each one reaches the program
PAS_CURSEUR = 0.012  # and between two slider steps


def temps_cpu(pid):
    """CPU time of every thread of pid, in nanoseconds."""
    total = 0
    for tache in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tache}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended
    return total


def attend_repos(pid, limite=30.0):
    """Waits until pid uses less than 0.1 ms of CPU in 60 ms: it has handled
    every event it was sent."""
    fin = time.monotonic() + limite
    avant = temps_cpu(pid)
    calmes = 0
    while time.monotonic() < fin:
        time.sleep(0.03)
        maintenant = temps_cpu(pid)
        calmes = calmes + 1 if maintenant - avant < 100_000 else 0
        avant = maintenant
        if calmes >= 2:
            return
    raise RuntimeError(f"process {pid} never went idle")


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)


class Fenetre:
    def __init__(self, nom, commande, echelle, environnement, journal, place):
        self.nom = nom
        self.echelle = echelle
        self.processus = subprocess.Popen(commande, env=environnement, stdout=journal,
                                          stderr=journal)
        self.id = self.attend_fenetre()
        # Side by side, so that each gets its own pointer and keys; there is
        # no window manager, the server moves it as asked.
        xdotool("windowmove", "--sync", self.id, int(place * self.echelle),
                int(PLACES["FENETRE_Y"] * self.echelle))
        attend_repos(self.processus.pid)
        sortie = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.id],
                                check=True, capture_output=True, text=True).stdout
        valeurs = dict(ligne.split("=", 1) for ligne in sortie.split())
        self.x, self.y = int(valeurs["X"]), int(valeurs["Y"])

    def attend_fenetre(self):
        fin = time.monotonic() + 30
        while time.monotonic() < fin:
            if self.processus.poll() is not None:
                raise RuntimeError(f"{self.nom} ended before its window was mapped")
            trouve = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                     str(self.processus.pid)], capture_output=True, text=True)
            if trouve.returncode == 0 and trouve.stdout.split():
                return trouve.stdout.split()[-1]
            time.sleep(0.05)
        raise RuntimeError(f"no window of {self.nom} within 30 s")

    def pixel(self, x, y):
        """The device pixel of the screen in the middle of point (x, y) of the window."""
        return (self.x + int((x + 0.5) * self.echelle), self.y + int((y + 0.5) * self.echelle))

    def clique(self, x, y):
        xdotool("mousemove", *self.pixel(x, y), "click", 1)

    def mesure(self, action, nombre):
        attend_repos(self.processus.pid)
        debut = temps_cpu(self.processus.pid)
        action()
        attend_repos(self.processus.pid)
        return (temps_cpu(self.processus.pid) - debut) / nombre / 1000  # µs an action

    def glisse(self, actions):
        ligne = PLACES["GRAPH_Y"] + PLACES["LIGNE_MIDI"]
        premiere = PLACES["GRAPH_X"] + PLACES["TRACE_GAUCHE"] + 100
        xdotool("mousemove", *self.pixel(premiere, ligne), "mousedown", 1)
        commande = []
        for i in range(1, actions + 1):
            commande += ["mousemove", *self.pixel(premiere + i, ligne), "sleep", PAS_DRAG]
        duree = self.mesure(lambda: xdotool(*commande), actions)
        xdotool("mouseup", 1)
        return duree

    def curseur(self, actions):
        self.clique(PLACES["CURLAT_CLIC_X"], PLACES["CURLAT_CLIC_Y"])
        commande = []
        for i in range(actions):
            commande += ["key", "Up" if i % 2 == 0 else "Down", "sleep", PAS_CURSEUR]
        return self.mesure(lambda: xdotool(*commande), actions)

    def arrete(self):
        self.processus.terminate()
        try:
            self.processus.wait(10)
        except subprocess.TimeoutExpired:
            self.processus.kill()
            self.processus.wait()


def demarre_xvfb(dossier, largeur, hauteur):
    lecture, ecriture = os.pipe()
    serveur = subprocess.Popen(
        ["Xvfb", "-displayfd", str(ecriture), "-screen", "0", f"{largeur}x{hauteur}x24",
         "-nolisten", "tcp"], pass_fds=(ecriture,),
        stderr=open(os.path.join(dossier, "xvfb.log"), "w"))
    os.close(ecriture)
    with os.fdopen(lecture) as f:
        numero = f.readline().strip()  # written once the server is ready
    if not numero:
        serveur.kill()
        raise RuntimeError("Xvfb did not start")
    return serveur, f":{numero}"


def main():
    parseur = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parseur.add_argument("--echelles", nargs="+", type=float, default=[1, 1.5, 2, 3, 4])
    parseur.add_argument("--tours", type=int, default=3)
    parseur.add_argument("--actions", type=int, default=120)
    parseur.add_argument("--plancher", required=True)
    parseur.add_argument("programmes", nargs="+", metavar="NAME=PROGRAM")
    options = parseur.parse_args()
    programmes = [p.split("=", 1) for p in options.programmes]
    PLACES.update(disposition.lit(programmes[0][1]))

    print("| scale | action | " + " | ".join(f"{nom} µs (÷ floor)" for nom, _ in programmes) +
          " | floor µs |")
    print("|---|---|" + "---|" * (len(programmes) + 1))
    for echelle in options.echelles:
        with tempfile.TemporaryDirectory() as dossier:
            largeur = int(((len(programmes) + 1) * pas_fenetres() + ECART_FENETRES) * echelle)
            hauteur = int((PLACES["FENETRE_Y"] + PLACES["FENETRE_HAUTEUR"] + 20) * echelle)
            serveur, affichage = demarre_xvfb(dossier, largeur, hauteur)
            os.environ["DISPLAY"] = affichage  # for xdotool
            fenetres = []
            try:
                env = dict(os.environ, DISPLAY=affichage, QT_QPA_PLATFORM="xcb",
                           QT_SCALE_FACTOR=str(echelle), XDG_RUNTIME_DIR=dossier,
                           HOME=dossier, QT_ACCESSIBILITY="0")
                env.pop("QT_SCREEN_SCALE_FACTORS", None)
                env.pop("WAYLAND_DISPLAY", None)
                journal = open(os.path.join(dossier, "programmes.log"), "w")
                for k, (nom, programme) in enumerate(programmes):
                    f = Fenetre(nom, [programme], echelle, env, journal, ECART_FENETRES + k * pas_fenetres())
                    # A plot at 45° of today's date, as the user makes it.
                    f.clique(PLACES["EDLAT_CLIC_X"], PLACES["EDLAT_CLIC_Y"])
                    xdotool("type", "45")
                    f.clique(PLACES["CALCULER_CLIC_X"], PLACES["CALCULER_CLIC_Y"])
                    fenetres.append(f)
                fenetres.append(Fenetre("floor", [options.plancher], echelle, env, journal,
                                        ECART_FENETRES + len(programmes) * pas_fenetres()))
                mesures = {(f.nom, a): [] for f in fenetres for a in ("drag", "slider")}
                for _ in range(options.tours):
                    for f in fenetres:
                        mesures[(f.nom, "drag")].append(f.glisse(options.actions))
                    for f in fenetres:
                        mesures[(f.nom, "slider")].append(f.curseur(options.actions))
                for action in ("drag", "slider"):
                    plancher = statistics.median(mesures[("floor", action)])
                    cases = []
                    for nom, _ in programmes:
                        m = statistics.median(mesures[(nom, action)])
                        cases.append(f"{m:.0f} ({m / plancher:.2f})")
                    print(f"| {echelle:g} | {action} | " + " | ".join(cases) +
                          f" | {plancher:.0f} |", flush=True)
            finally:
                for f in fenetres:
                    f.arrete()
                serveur.terminate()
                serveur.wait()


if __name__ == "__main__":
    sys.exit(main())
