"""What the Orca screen reader says while the program is used with the
keyboard and the mouse. Orca runs with its debug log on a private X server
and buses; no synthesizer is needed, since Orca logs every utterance as a
"SPEECH OUTPUT" line before handing it on. The log is read as it is
written: the test waits for Orca to say it is on and to follow the focus
into the window, and after each action for what it should say and then for
Orca to fall silent. Three start orders: Orca on before the program starts
(avant), turned on while it runs with the focus (pendant), on before and
then ended and started again while it runs (relance)."""
import os
import re
import shutil
import subprocess
import time

import pytest

from session import attend, outil

# Orca refuses to start while another Orca of the same user runs on the
# machine (it asks pgrep, with a command line up to Orca 48, a list from
# Orca 51 on); this test has its own display and buses, so it is told there
# are none. Its debug log is opened line-buffered, so that every line is on
# disk as soon as Orca logs it.
LANCEUR = '''
import builtins, runpy, subprocess, sys
orca, journal = sys.argv[1], sys.argv[2]
lance = subprocess.Popen
def lance_sans_autres_orca(commande, *args, **kwargs):
    texte = isinstance(commande, str)
    mots = commande.split() if texte else list(commande)
    if mots[:1] == ["pgrep"] and mots[-2:] == ["-x", "orca"]:
        commande = "true" if texte else ["true"]
    return lance(commande, *args, **kwargs)
subprocess.Popen = lance_sans_autres_orca
ouvre = builtins.open
def ouvre_ligne(fichier, mode="r", buffering=-1, *args, **kwargs):
    if fichier == journal and "w" in mode:
        buffering = 1
    return ouvre(fichier, mode, buffering, *args, **kwargs)
builtins.open = ouvre_ligne
sys.argv = ["orca", "--debug-file", journal]
runpy.run_path(orca, run_name="__main__")
'''

RESULTATS = "21/06/2024 : Lever 04:12:50, Zénith 12:01:26, Coucher 19:50:01, Durée du jour 15:37:10"
RESULTATS_45_5 = "21/06/2024 : Lever 04:10:49, Zénith 12:01:26, Coucher 19:52:03, Durée du jour 15:41:13"


def sans_espace(texte):
    # Orca 51 drops the space before a colon in what it speaks; 43 and 48 keep it.
    return texte.replace(" :", ":")


class Orca:
    """Orca with its debug log, started and ended on demand."""

    def __init__(self, lance, tmp_path):
        self.lance, self.journal = lance, tmp_path / "orca.debug"
        self.chemin = outil("orca")
        with open(self.chemin) as f:
            self.interprete = f.readline()[2:].strip().split()
        self.lanceur = tmp_path / "lance-orca.py"
        self.lanceur.write_text(LANCEUR)
        self.processus = None

    def demarre(self):
        self.journal.write_text("")
        # In English whatever the session's language, for the readiness line.
        self.processus = self.lance(*self.interprete, self.lanceur, self.chemin, self.journal, nom="orca",
                                    env={"LANG": "C.UTF-8", "LANGUAGE": "", "LC_ALL": ""})

    def arrete(self):
        if self.processus is not None:
            self.processus.termine(5)
            self.processus = None
        # The Speech Dispatcher Orca started for this session.
        pid = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "pid", "speech-dispatcher.pid")
        try:
            with open(pid) as f:
                os.kill(int(f.read().strip()), 15)
        except (OSError, ValueError):
            pass

    def lignes(self):
        return self.journal.read_text(errors="replace").splitlines()

    def dit(self, depuis=0):
        """What Orca said from line DEPUIS of its log (numbered from 1)."""
        return [sans_espace(re.sub(r"\{.*$", "", l.split("SPEECH OUTPUT: ", 1)[1]))
                for l in self.lignes()[depuis:] if "SPEECH OUTPUT: " in l]

    def attend_parole(self, texte, delai, depuis=0):
        """Whether Orca says TEXT within DELAI seconds (False at once if it ends)."""
        texte = sans_espace(texte)
        dite = attend(lambda: any(texte in d for d in self.dit(depuis)) or
                      (not self.processus.vivant() and "fin"), delai, pas=0.1)
        assert dite != "fin", f"Orca ended; it printed:\n{self.processus.log()}"
        return bool(dite)

    def attend_calme(self):
        """Until Orca has logged nothing for a second (at most 20 s), so that
        all it says about a key is in before the next one."""
        etat = {"taille": -1, "depuis": time.monotonic()}

        def calme():
            taille = self.journal.stat().st_size
            if taille != etat["taille"]:
                etat["taille"], etat["depuis"] = taille, time.monotonic()
            return time.monotonic() - etat["depuis"] >= 1.0

        attend(calme, 20, pas=0.1)


@pytest.fixture
def orca(xvfb, bus_accessible, lance, tmp_path):
    outil("speech-dispatcher")
    outil("xdotool")
    # Where Speech Dispatcher is installed, Orca starts it and waits on it;
    # without a sound server its audio never opens and Orca stops hearing
    # events: this session's sends the sound to ALSA's null device.
    if os.path.exists("/etc/speech-dispatcher/speechd.conf"):
        dossier = tmp_path / "home" / ".config" / "speech-dispatcher"
        dossier.mkdir(parents=True)
        with open("/etc/speech-dispatcher/speechd.conf") as f:
            (dossier / "speechd.conf").write_text(f.read() + 'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
    lecteur = Orca(lance, tmp_path)
    yield lecteur
    lecteur.arrete()
    if os.environ.get("ORCA_LOG"):
        shutil.copy(lecteur.journal, os.environ["ORCA_LOG"])


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True, capture_output=True)


@pytest.mark.parametrize("ordre", ["avant", "pendant", "relance"])
def test_orca_speaks_each_result_and_value(ordre, orca, lance, fenetre, programme, disposition):
    def au_premier_plan():
        """The program, its window focused as a window just opened is. Qt's
        bridge is forced on, unless ACCESSIBILITE_SUR_DEMANDE=1 asks for it
        to turn on when a screen reader says it runs, as in a user's session."""
        env = {"QT_QPA_PLATFORM": "xcb"}
        if not os.environ.get("ACCESSIBILITE_SUR_DEMANDE"):
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        solmarin = lance(programme, env=env)
        id_fenetre = fenetre(solmarin)
        xdotool("windowfocus", "--sync", id_fenetre)
        return id_fenetre

    if ordre == "pendant":
        id_fenetre = au_premier_plan()
        orca.demarre()
    else:
        orca.demarre()
        assert orca.attend_parole("Screen reader on", 60), "Orca did not say it was on within 60 s"
        id_fenetre = au_premier_plan()
        if ordre == "relance":
            assert orca.attend_parole("Solmarin", 30), "Orca did not say the window's name within 30 s"
            orca.arrete()
            orca.demarre()
    assert orca.attend_parole("Screen reader on", 60), "Orca did not say it was on within 60 s"
    # It follows the focus into the window: what it says from the line where
    # it said it was on counts. Orca 48 once said nothing of a first focus
    # for 30 s, so the focus is taken to the root window and given back every
    # 5 s until it speaks, within 30 s.
    depuis = next(i for i, l in enumerate(orca.lignes()) if "SPEECH OUTPUT:" in l and "Screen reader on" in l)
    racine = subprocess.run(["xdotool", "search", "--maxdepth", "0", "--name", ""], capture_output=True,
                            text=True).stdout.split()[0]
    for essai in range(6):
        xdotool("windowfocus", "--sync", id_fenetre)
        if orca.attend_parole("Solmarin", 5, depuis):
            break
        xdotool("windowfocus", "--sync", racine)
    else:
        pytest.fail(f"Orca did not say \"Solmarin\" within 30 s of the window's focus; it said {orca.dit(depuis)[-20:]}")
    orca.attend_calme()

    marques = []  # (the log's line count when the step began, its title)

    def etape(titre, *args, attendu=None):
        """Acts, waits for Orca to say ATTENDU (at most 20 s: the verdict
        comes later), then until it has finished speaking."""
        debut = len(orca.lignes())
        marques.append((debut, titre))
        xdotool(*args)
        if attendu:
            orca.attend_parole(attendu, 20, debut)
        orca.attend_calme()

    d = disposition
    calculer = ("mousemove", "--window", id_fenetre, d["CALCULER_CLIC_X"], d["CALCULER_CLIC_Y"], "click", 1)
    midi = d["GRAPH_Y"] + d["LIGNE_MIDI"]
    jour = d["GRAPH_X"] + d["TRACE_GAUCHE"]  # the column of 1 January
    etape("focus in the latitude field", "key", "--delay", 100, "Tab", "shift+Tab")
    # 45.5 typed as .5, then 45 before it: never a whole number, so nothing
    # is calculated before the click, the program's first calculation.
    etape("typing 45.5 in edLat", "key", "--delay", 80, "period", "5", "Home", "4", "5")
    etape("Tab, Tab to edDat, 21/06/2024", "key", "--delay", 100, "Tab", "Tab", "ctrl+a", "type", "--delay", 80,
          "21/06/2024")
    etape("click on Calculer, the first calculation", *calculer, attendu="21/06/2024 : Lever ")
    etape("Shift+Tab x6 to edLat, 45", "key", "--delay", 150, *["shift+Tab"] * 6, "ctrl+a", "type", "--delay", 80,
          "45", attendu="21/06/2024 : Lever ")
    etape("Tab, Tab to edDat", "key", "--delay", 150, "Tab", "Tab")
    etape("Enter in edDat", "key", "Return", attendu="21/06/2024 : Lever ")
    etape("Tab x4 to Calculer", "key", "--delay", 150, "Tab", "Tab", "Tab", "Tab")
    etape("Enter on Calculer", "key", "Return", attendu="21/06/2024 : Lever ")
    etape("Space on Calculer", "key", "space", attendu="21/06/2024 : Lever ")
    etape("Tab to the slider", "key", "Tab", attendu="45.0")
    etape("Up on the slider", "key", "Up", attendu="21/06/2024 : Lever ")
    etape("Tab to the chart", "key", "Tab", attendu="Année 2024")
    etape("Right on the chart", "key", "Right", attendu="22/06/2024 : Lever ")
    etape("End on the chart", "key", "End", attendu="31/12/2024 : Lever ")
    etape("PageUp on the chart", "key", "Prior", attendu="30/11/2024 : Lever ")
    etape("ten Left in a row on the chart", "key", "--delay", 0, *["Left"] * 10, attendu="20/11/2024 : Lever ")
    etape("drag on the chart from day 150 to day 152",
          "mousemove", "--window", id_fenetre, jour + 150, midi, "mousedown", 1,
          "mousemove", "--window", id_fenetre, jour + 151, midi,
          "mousemove", "--window", id_fenetre, jour + 152, midi, "mouseup", 1, attendu="01/06/2024 : Lever ")
    # The drag wrote its day into edDat: Calculer now calculates that day.
    etape("click on Calculer after the drag", *calculer, attendu="01/06/2024 : Lever ")
    etape("Tab to the slider again", "key", "Tab", attendu="45.5")
    lignes = orca.lignes()
    orca.arrete()

    # Each spoken line goes under the last step that began before it.
    dit = {titre: [] for _, titre in marques}
    for numero, ligne in enumerate(lignes):
        avant = [titre for debut, titre in marques if debut <= numero]
        if avant and "SPEECH OUTPUT: " in ligne:
            dit[avant[-1]].append(sans_espace(re.sub(r"\{.*$", "", ligne.split("SPEECH OUTPUT: ", 1)[1])))
    print("\n".join(f"--- {titre}\n" + "\n".join(f"  {l}" for l in dit[titre] or ["(nothing)"]) for titre in dit))

    # (step, what Orca must have said after it, how many times or None for any)
    # Orca 43 speaks Qt 6.4's notification as "notification TEXT", Orca 48
    # Qt 6.8's announcement as TEXT alone: texts are matched inside the line.
    attendus = [
        ("click on Calculer, the first calculation", RESULTATS_45_5, None),
        ("Shift+Tab x6 to edLat, 45", RESULTATS, None),
        ("Enter in edDat", RESULTATS, None),
        ("Enter on Calculer", RESULTATS, None),
        ("Space on Calculer", RESULTATS, None),
        ("Tab to the slider", "slider 45.0", None),
        ("Up on the slider", "'45.5'", None),
        ("Up on the slider", RESULTATS_45_5, None),
        ("Tab to the chart", "Graphique jour et nuit", None),
        ("Tab to the chart", "Année 2024 à la latitude 45,5° nord. Jour le plus long : 22/06/2024", None),
        ("Right on the chart", "22/06/2024 : Lever ", None),
        ("ten Left in a row on the chart", " : Lever ", 1),
        ("ten Left in a row on the chart", "20/11/2024 : Lever ", None),
        ("drag on the chart from day 150 to day 152", " : Lever ", 1),
        ("drag on the chart from day 150 to day 152", "01/06/2024 : Lever ", None),
        ("click on Calculer after the drag", " : Lever ", 1),
        ("click on Calculer after the drag",
         "01/06/2024 : Lever 04:14:38, Zénith 11:57:30, Coucher 19:40:22, Durée du jour 15:25:43", None),
        ("Tab to the slider again", "slider 45.5", None),
    ]
    faux = []
    for titre, texte, fois in attendus:
        n = sum(sans_espace(texte) in l for l in dit[titre])
        if n == 0 or (fois is not None and n != fois):
            faux.append(f"after \"{titre}\" Orca said \"{texte}\" {n} times" + (f", not {fois}" if fois else ""))
    # The slider's value is spoken before the results of a step.
    pas = dit["Up on the slider"]
    valeur = next((i for i, l in enumerate(pas) if "'45.5'" in l), None)
    resultats = next((i for i, l in enumerate(pas) if sans_espace(RESULTATS_45_5) in l), None)
    if valeur is None or resultats is None or valeur > resultats:
        faux.append("after \"Up on the slider\" Orca did not say '45.5' before the results")
    assert not faux, "\n".join(faux)
