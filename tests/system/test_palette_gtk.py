"""The palette tests on a real X server under GTK's dark Adwaita, through
Qt's gtk3 platform theme: every text, the arrow and the message box keep a
contrast of 4.5:1, measured on rendered pixels (tests/test_palette.cpp)."""
import glob
import os
import subprocess

import pytest


def test_every_text_readable_under_dark_adwaita(build, demarre_xvfb):
    binaire = build / "tests" / "test_app_palette"
    assert os.access(binaire, os.X_OK), f"{binaire} is missing: build it first"
    if not glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so"):
        pytest.skip("Qt's gtk3 platform theme is not installed (qt6-gtk-platformtheme)")
    demarre_xvfb("1280x1024x24")
    env = {**os.environ, "QT_QPA_PLATFORM": "xcb", "QT_QPA_PLATFORMTHEME": "gtk3",
           "GTK_THEME": "Adwaita:dark", "SOLMARIN_PALETTE": "sombre"}
    fin = subprocess.run([binaire, "--gtest_brief=1"], env=env, capture_output=True, text=True,
                         timeout=300)
    assert fin.returncode == 0, \
        f"the palette tests failed under dark Adwaita (status {fin.returncode}):\n{fin.stdout}{fin.stderr}"
    assert "PASSED" in fin.stdout, f"no palette test ran:\n{fin.stdout}"
