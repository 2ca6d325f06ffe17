"""The window's places in points (GRAPH_X, EDLAT_CLIC_X, LIGNE_MIDI...), as
the build writes them beside the program (disposition.env, NAME=VALUE lines
from tools/disposition.cpp), for the Python system tests."""
import os


def lit(programme=None):
    """The places in $DISPOSITION, or else beside PROGRAMME, as a dict of numbers (and the face, a word)."""
    chemin = os.environ.get("DISPOSITION") or os.path.join(os.path.dirname(programme or ""),
                                                             "disposition.env")
    try:
        with open(chemin) as f:
            lignes = [l.strip().split("=", 1) for l in f if "=" in l]
    except OSError as e:
        raise SystemExit(f"{chemin} is missing: build the program first (make build) ({e})")
    return {nom: valeur(v) for nom, v in lignes}


def valeur(texte):
    """A number, or a word the shell reads quoted ('Liberation Sans')."""
    if texte.startswith("'"):
        return texte.strip("'")
    return float(texte) if "." in texte else int(texte)
