"""The system tests read the window's grid through scripts/system/ecran.py;
its rule must be the program's own (app/PixelsEcran.h, printed by the
grille tool) at every scale a desktop may set."""
import os
import subprocess

from ecran import pixel_du_graph, premier_pixel_du_point

# Every factor from 1 to 3 by 0.05, the thirds, and what GNOME and KDE offer
# between them (mutter's 1.739 and 2.308 for 1920 x 1080, kwin's 1.15 and 2.35).
ECHELLES = [f"{c / 100:g}" for c in range(100, 305, 5)] + \
    ["1.3333333333333333", "1.6666666666666667", "2.3333333333333335", "2.6666666666666665",
     "1.7391304347826086", "2.3076923076923075", "2.35", "1.15"]
POINTS = 800  # wider than the window at any of them


def test_the_tests_grid_is_the_programs(build):
    grille = build / "tools" / "grille"
    assert os.access(grille, os.X_OK), f"{grille} is missing: build it first"
    sortie = subprocess.run([grille, *ECHELLES, str(POINTS)], capture_output=True, text=True,
                            check=True).stdout.splitlines()
    differences = []
    for ligne in sortie:
        genre, echelle, n, attendu = ligne.split()
        s, n, attendu = float(echelle), int(n), int(attendu)
        lu = premier_pixel_du_point(n, s) if genre == "p" else pixel_du_graph(n, 0, s)
        if lu != attendu:
            differences.append(f"{'point' if genre == 'p' else 'device pixel'} {n} at {echelle}: "
                               f"the tests read {lu}, the program {attendu}")
    assert len(sortie) > len(ECHELLES) * POINTS, f"the grille tool printed {len(sortie)} lines only"
    assert not differences, f"{len(differences)} of {len(sortie)} places differ: {differences[:5]}"
