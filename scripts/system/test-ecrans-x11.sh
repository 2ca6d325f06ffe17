#!/usr/bin/env bash
# The window moved between screens of different scales while it runs. Xvfb
# holds three RandR monitors side by side, A at scale 1, B at 1.5 and C at 2
# (QT_SCREEN_SCALE_FACTORS). The program starts on A and plots 21/06/2024 at
# 45°; xdotool then moves the window to B, to C and back to A. On each screen,
# read back from the screen with ImageMagick's import:
#   - the window has its size in points (441 x 419) at the new scale;
#   - every device pixel lying wholly on the chart shows the chart pixel under
#     its centre, the chart being as read on A at scale 1 before the moves;
#   - the arrow is the picture made for the scale: at 1 and 2 its own pixels
#     (fleche.png, fleche@2x.png) on the window's face, at 1.5 its size.
# On C a drag picks the day drawn under the pointer's device column, and the
# day's marker is the only one on the chart's noon row.
#
#   scripts/system/test-ecrans-x11.sh [PROGRAM]      (default: build/solmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."

PROGRAMME=${1:-build/solmarin}
IMAGES=$(dirname "$PROGRAMME")/app/images
TITRE=Solmarin
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # exige
exige test-ecrans-x11 "$PROGRAMME" xdotool import convert xrandr python3
[[ -f "$IMAGES/fleche@2x.png" ]] || { echo "test-ecrans-x11: no pictures in $IMAGES" >&2; exit 2; }

tmp=$(mktemp -d)
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh
# -noreset keeps the monitors once xrandr, the only client so far, leaves.
demarre_xvfb 3000x1200x24 -noreset || exit 1
xrandr --setmonitor A 800/211x1200/317+0+0 screen >/dev/null
xrandr --setmonitor B 1000/264x1200/317+800+0 none
xrandr --setmonitor C 1200/317x1200/317+1800+0 none
mkdir -m 700 "$tmp/run"

journal="$tmp/solmarin.log"
QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="A=1;B=1.5;C=2" XDG_RUNTIME_DIR="$tmp/run" \
  "$PROGRAMME" >"$journal" 2>&1 &
prog_pid=$!
id=$(attend_fenetre "$prog_pid" "$journal") || exit 1

pixels() { python3 scripts/system/pixels-ecran.py "$@"; }
arrondi() { awk -v p="$1" -v s="$2" 'BEGIN { printf "%d", p * s + 0.5 }'; }
charge_disposition "$PROGRAMME" || exit 2

# attend_taille WIDTH HEIGHT: waits until the window is that many device
# pixels; sets wx, wy (its place on the root window).
# shellcheck disable=SC2317,SC2329 # called through attend_que
a_la_taille() {
  geometrie_fenetre "$id"
  ((ww == $1 && wh == $2))
}
attend_taille() {
  local ww wh
  attend_que 10 a_la_taille "$1" "$2" && return 0
  echo "the window is $ww x $wh device pixels, not $1 x $2" >&2
  return 1
}

# capture FILE: the window, once two screenshots in a row are the same.
# shellcheck disable=SC2317,SC2329 # called through attend_que
comme_avant() {
  import -window "$id" -depth 8 "ppm:$1"
  cmp -s "$1" "$tmp/avant.ppm" && return 0
  mv "$1" "$tmp/avant.ppm"
  return 1
}
capture() {
  : >"$tmp/avant.ppm" # no screenshot yet: the first try takes one
  attend_que 5 comme_avant "$1" && return 0
  echo "the window's pixels keep changing" >&2
  return 1
}

# Device columns of one row of the window that are pure red.
rouges() {
  import -window "$id" -crop "3000x1+0+$1" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[:, ]+' '/#FF0000/ { printf "%s%s", s, $1; s = " " } END { print "" }'
}

echec=0
echoue() {
  echo "FAIL $*" >&2
  echec=1
}

# On A: 45° and 21/06/2024, Calculer, then the chart and the arrow at scale 1.
attend_taille "$FENETRE_LARGEUR" "$FENETRE_HAUTEUR"
xdotool mousemove "$((wx + EDLAT_CLIC_X))" "$((wy + EDLAT_CLIC_Y))" click 1 type --delay 20 45
xdotool mousemove "$((wx + EDDAT_CLIC_X))" "$((wy + EDDAT_CLIC_Y))" click 1 key ctrl+a type --delay 20 21/06/2024
xdotool mousemove "$((wx + CALCULER_CLIC_X))" "$((wy + CALCULER_CLIC_Y))" click 1
# The plot is drawn once its marker shows on the chart's noon row.
# shellcheck disable=SC2317,SC2329 # called through attend_que
marque_sur() { [[ -n "$(rouges "$1")" ]]; }
attend_que 10 marque_sur $((GRAPH_Y + LIGNE_MIDI)) || { echo "FAIL no plot after Calculer" >&2; exit 1; }
capture "$tmp/A.ppm"
convert "$tmp/A.ppm" -crop "${GRAPH_LARGEUR}x$GRAPH_HAUTEUR+$GRAPH_X+$GRAPH_Y" +repage "$tmp/graph.ppm"
face=$(convert "$tmp/A.ppm" -crop 1x1+5+5 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1)
for r in 1 2; do
  nom=fleche.png
  ((r == 2)) && nom=fleche@2x.png
  read -r l h < <(identify -format '%w %h\n' "$IMAGES/$nom")
  convert -size "${l}x$h" "xc:$face" "$IMAGES/$nom" -composite -alpha off -depth 8 "ppm:$tmp/fleche$r.ppm"
done
read -r l1 h1 < <(pixels encre "$tmp/A.ppm" "$FLECHE_X" "$FLECHE_Y" "$FLECHE_LARGEUR" "$FLECHE_HAUTEUR")
echo "on A at scale 1: face $face, arrow $l1 x $h1"

# verifie SCREEN SCALE: the window's size, chart and arrow on that screen.
verifie() {
  local ecran=$1 s=$2 sortie
  if ! attend_taille "$(arrondi "$FENETRE_LARGEUR" "$s")" "$(arrondi "$FENETRE_HAUTEUR" "$s")" 2>"$tmp/taille"; then
    echoue "on $ecran at scale $s: $(cat "$tmp/taille")"
    return
  fi
  capture "$tmp/$ecran.ppm" || { echoue "on $ecran: no stable picture"; return; }
  if sortie=$(pixels graph "$tmp/$ecran.ppm" "$tmp/graph.ppm" "$s" \
    "$(en_pixels "$GRAPH_X" "$s")" "$(en_pixels "$GRAPH_Y" "$s")" 2>&1); then
    echo "ok   on $ecran at scale $s, chart: $sortie"
  else
    echoue "on $ecran at scale $s, chart: $sortie"
  fi
  case $s in
    1 | 2)
      if sortie=$(pixels image "$tmp/$ecran.ppm" "$tmp/fleche$s.ppm" "$((FLECHE_X * s))" "$((FLECHE_Y * s))" 2 2>&1); then
        echo "ok   on $ecran at scale $s, arrow: $sortie"
      else
        echoue "on $ecran at scale $s, arrow: $sortie"
      fi
      ;;
    *)
      local l h
      read -r l h < <(pixels encre "$tmp/$ecran.ppm" "$(en_pixels "$FLECHE_X" "$s")" "$(en_pixels "$FLECHE_Y" "$s")" \
        "$(en_pixels "$FLECHE_LARGEUR" "$s")" "$(en_pixels "$FLECHE_HAUTEUR" "$s")")
      if (($(awk -v l="$l" -v h="$h" -v a="$l1" -v b="$h1" -v s="$s" \
        'BEGIN { d = l - a * s; e = h - b * s; print (d * d <= 2.25 && e * e <= 2.25) }'))); then
        echo "ok   on $ecran at scale $s, arrow: $l x $h device pixels"
      else
        echoue "on $ecran at scale $s, arrow: $l x $h device pixels, not $s times $l1 x $h1"
      fi
      ;;
  esac
}

xdotool windowmove "$id" 900 100
verifie B 1.5
xdotool windowmove "$id" 1900 100
verifie C 2

# On C, a drag to day 150 (chart column 170): the marker is drawn at the
# pointer's device column, and it is the only one on the noon row.
ligne=$(en_pixels "$((GRAPH_Y + LIGNE_MIDI)).5" 2)
x=$(en_pixels "$((GRAPH_X + TRACE_GAUCHE + 150))" 2)
xdotool mousemove "$((wx + x))" "$((wy + ligne))" mousedown 1 mousemove "$((wx + x + 1))" "$((wy + ligne))"
attendues="$x $((x + 1))"
# shellcheck disable=SC2317,SC2329 # called through attend_que
rouges_sont() { [[ "$(rouges "$1")" == "$2" ]]; }
attend_que 5 rouges_sont "$ligne" "$attendues" || true # the columns seen are reported below
vues=$(rouges "$ligne")
if [[ "$vues" == "$attendues" ]]; then
  echo "ok   on C at scale 2, drag: the red device columns of the noon row are $vues, under the pointer"
else
  echoue "on C at scale 2, drag to device column $((x + 1)): red device columns ${vues:-none}, not $attendues"
fi
# Back to 21 June (chart column 192) before the button is released: the chart
# is again the one read on A.
xdotool mousemove "$((wx + $(en_pixels "$((GRAPH_X + TRACE_GAUCHE + 172))" 2)))" "$((wy + ligne))" mouseup 1

xdotool windowmove "$id" 300 100
verifie A 1

kill -TERM "$prog_pid" 2>/dev/null || true
attend_fin "$prog_pid" 2 || true
prog_pid=
exit $echec
