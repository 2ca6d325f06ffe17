"""The day picked on the chart, as the screen and the date field show it, for
the pick sweeps of scripts/system/wayland-echelle.py (sway) and
gnome-echelle.py (gnome-shell)."""
import time


def rouges(image, ligne, x0, x1):
    """The runs of device columns of row ligne, x0 to x1, that show the red
    marker: pure red, or mostly red where the compositor scales the window's
    buffer and blends (wlroots gives a surface whose corner falls on half a
    device pixel one device pixel fewer than its buffer's; mutter resamples
    a buffer whose scale is not the monitor's)."""
    largeur, _, pixels = image
    runs = []
    for x in range(x0, x1 + 1):
        j = 3 * (ligne * largeur + x)
        r, v, b = pixels[j:j + 3]
        if r >= 192 and v < 128 and b < 64:
            if runs and runs[-1][1] == x - 1:
                runs[-1][1] = x
            else:
                runs.append([x, x])
    return runs


def jour_de(date):
    """Day of the year counted from 1 January, from "dd/mm/yyyy"."""
    try:
        j, m, a = (int(t) for t in date.split("/"))
        return time.strptime(f"{a}-{m}-{j}", "%Y-%m-%d").tm_yday - 1
    except ValueError:
        return None
