"""The program as assistive technology sees it, read with pyatspi while it is
driven with the keyboard alone (xdotool) on a private X server: names and
roles, the slider's value in degrees, the chart's description before and
after a plot, the results spoken after Enter, a slider step and a chart key,
the tab chain and the focus after an error message."""
import pyatspi
import pytest

import accessibilite as a
from accessibilite import attend, focalise_x, tape, texte, touches, tous

CONTROLES = [
    ("Latitude", pyatspi.ROLE_TEXT),
    ("Date", pyatspi.ROLE_TEXT),
    ("Lever du soleil", pyatspi.ROLE_TEXT),
    ("Zénith du soleil", pyatspi.ROLE_TEXT),
    ("Coucher du soleil", pyatspi.ROLE_TEXT),
    ("Durée du jour", pyatspi.ROLE_TEXT),
    ("Calculer", pyatspi.ROLE_PUSH_BUTTON),
    ("Latitude (curseur)", pyatspi.ROLE_SLIDER),
    ("Graphique jour et nuit", pyatspi.ROLE_IMAGE),
    ("Flèche vers le curseur de latitude", pyatspi.ROLE_IMAGE),
]


def annonce(attendue):
    """Whether ATTENDUE is spoken within 5 s, and the last things heard."""
    return attend(lambda: attendue in a.annonces, 5.0), a.annonces[-3:]


def test_every_control_has_its_name_and_role(fenetre_accessible):
    f = fenetre_accessible
    assert len(f.cadres) == 1, f"{len(f.cadres)} top-level windows, not one"
    assert f.cadre.getRole() == pyatspi.ROLE_FRAME, f"the window is a {f.cadre.getRoleName()}, not a frame"
    assert f.cadre.name == "Solmarin", f"the window is named {f.cadre.name!r}, not Solmarin"
    faux = [(nom, f.par_nom[nom].getRoleName() if nom in f.par_nom else "missing")
            for nom, role in CONTROLES if nom not in f.par_nom or f.par_nom[nom].getRole() != role]
    assert not faux, f"controls without their role: {faux}"
    sans_nom = [o.getRoleName() for o in tous(f.cadre) if not o.name and o.getRole() in (
        pyatspi.ROLE_IMAGE, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_SLIDER)]
    assert not sans_nom, f"images, buttons, fields or sliders without a name: {sans_nom}"
    valeur = f["Latitude (curseur)"].queryValue()
    plage = (valeur.minimumValue, valeur.maximumValue, valeur.minimumIncrement)
    assert plage == (-90, 90, 0.5), f"the slider goes {plage}, not from -90 to 90 by 0.5"
    assert valeur.currentValue == 0, f"the slider starts at {valeur.currentValue}, not 0"
    description = f["Graphique jour et nuit"].description
    assert "appuyez sur Calculer" in description, f"before a plot the chart's description says {description!r}"


def test_a_keyboard_only_run_speaks_each_result(fenetre_accessible):
    f = fenetre_accessible
    lat, dat, curseur, graph = f["Latitude"], f["Date"], f["Latitude (curseur)"], f["Graphique jour et nuit"]
    focalise_x()
    assert attend(lambda: f.focus() == lat), f"at start the focus is on {f.focus().name!r}, not Latitude"
    tape("45")  # a whole number moves the slider, which calculates with today's date
    assert attend(lambda: curseur.queryValue().currentValue == 45), \
        f"after typing 45 the slider is at {curseur.queryValue().currentValue}, not 45 degrees"
    touches("Tab", "Tab")  # edDJ, then edDat
    assert f.focus() == dat, f"Tab twice reaches {f.focus().name!r}, not Date"
    touches("ctrl+a")
    tape("21/06/2024")
    del a.annonces[:]
    touches("Return")
    # The reference day: 45° north on 21 June 2024.
    entendu, derniers = annonce("21/06/2024 : Lever 04:12:50, Zénith 12:01:26, Coucher 19:50:01, "
                                "Durée du jour 15:37:10")
    assert entendu, f"Enter in the date field did not speak the day's results; heard {derniers}"
    assert f.focus() == dat, f"after Enter the focus is on {f.focus().name!r}, not Date"
    assert graph.description.startswith("Année 2024 à la latitude 45° nord."), \
        f"after a plot the chart's description is {graph.description[:80]!r}"

    # The slider: five Tabs from the date (three results, Calculer, the slider).
    touches("Tab", "Tab", "Tab", "Tab", "Tab")
    assert f.focus() == curseur, f"five Tabs from the date reach {f.focus().name!r}, not the slider"
    del a.annonces[:]
    touches("Up")
    assert attend(lambda: curseur.queryValue().currentValue == 45.5), \
        f"after Up the slider is at {curseur.queryValue().currentValue}, not 45.5"
    assert attend(lambda: texte(lat) == "45.5"), f"the latitude field reads {texte(lat)!r}, not the slider's 45.5"
    entendu, derniers = annonce(a.annonce_des_champs("21/06/2024", f.par_nom))
    assert entendu, f"a slider step did not speak the results; heard {derniers}"

    # The chart, the ninth stop; then the chain wraps to the latitude.
    touches("Tab")
    assert f.focus() == graph, f"Tab from the slider reaches {f.focus().name!r}, not the chart"
    del a.annonces[:]
    touches("Right")
    assert attend(lambda: texte(dat) == "22/06/2024"), f"after Right on the chart the date reads {texte(dat)!r}"
    entendu, derniers = annonce(a.annonce_des_champs("22/06/2024", f.par_nom))
    assert entendu, f"Right on the chart did not speak the results; heard {derniers}"
    assert f.focus() == graph, f"after Right the focus is on {f.focus().name!r}, not the chart"
    touches("Tab")
    assert f.focus() == lat, f"Tab from the chart reaches {f.focus().name!r}, not Latitude"
    assert "Jour choisi, marqué en rouge : 22/06/2024" in graph.description, \
        f"the chart's description does not name the picked day: {graph.description!r}"


# (the latitude typed, the date typed or None, the control where Enter is
# pressed, the field that must get the focus back)
ERREURS = {
    "bad-date-then-Calculer": ("45", "31/02/2011", "Calculer", "Date"),
    "bad-latitude-then-Enter": ("abc", None, "Latitude", "Latitude"),
}


@pytest.mark.parametrize("latitude, date, bouton, champ", ERREURS.values(), ids=ERREURS.keys())
def test_after_an_error_message_the_focus_is_back_in_the_field(latitude, date, bouton, champ,
                                                              fenetre_accessible):
    f = fenetre_accessible
    focalise_x()
    assert attend(lambda: f.focus() == f["Latitude"]), "at start the focus is not on Latitude"
    tape(latitude)
    if date is not None:
        touches("Tab", "Tab")  # edDJ, then edDat
        touches("ctrl+a")
        tape(date)
        touches("Tab", "Tab", "Tab", "Tab")  # the three results, then Calculer
    assert f.focus() == f[bouton], f"the keys reach {f.focus().name!r}, not {bouton}"
    touches("Return")
    assert attend(f.boite_ouverte), f"Enter on {bouton} opens no message box ({latitude!r}, {date!r})"
    touches("Return")
    assert attend(lambda: not f.boite_ouverte()), "Enter does not close the message box"
    # Xvfb runs no window manager: the window gets the X focus back as one would give it.
    focalise_x()
    assert attend(lambda: f.focus() == f[champ]), \
        f"after the message the focus is on {getattr(f.focus(), 'name', None)!r}, not {champ}"
