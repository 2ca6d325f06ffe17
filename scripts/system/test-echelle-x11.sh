#!/usr/bin/env bash
# The chart on a scaled screen of a real X server, with the scale set as
# desktops set it: Xvfb at 1920 x 1080, the program under
# QT_SCREEN_SCALE_FACTORS as KDE sets it (the screen by name: "screen=1.35;")
# at 1, 1.3, 1.35, 1.5, 1.75, 2, 2.5 and 3, and under Xft.dpi as GNOME and
# KDE set it (120, 144, 168: 1.25, 1.5, 1.75) where the Qt in use takes a
# scale from it; otherwise one line says that it does not and those are left
# out. At each scale the window must lie wholly on the screen, at (327, 194)
# points when it fits there. Then, after a calculation at 48.85° on 21/06/2024,
# xdotool drags over the chart from mid-April, one device pixel at a time,
# and then presses → and ← on the chart. After each step the screen is read
# back (ImageMagick's import, the noon row of the chart) and the date field
# over AT-SPI (scripts/system/lit-date.py, as a screen reader reads it): the
# screen must show exactly one red marker, of the day in the date field, and
# during the drag under the pointer's device column; a key moves it to the
# next day's device columns, right after the old ones or right before them.
# The day of a marker is the point its middle device column lies in, so the
# check holds whatever grid the screen is painted on.
#
#   scripts/system/test-echelle-x11.sh [PROGRAM [SCALE...]]   (default: build/solmarin)
#   a SCALE is a factor (QT_SCREEN_SCALE_FACTORS) or dpi:N (Xft.dpi N)
set -euo pipefail
cd "$(dirname "$0")/../.."

TITRE=Solmarin
if [[ "${1:-}" != --dans-la-session ]]; then
  PROGRAMME=${1:-build/solmarin}
  shift || true
  ECHELLES=("$@")
  ((${#ECHELLES[@]})) || ECHELLES=(1 1.3 1.35 1.5 1.75 2 2.5 3 dpi:120 dpi:144 dpi:168)
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh # exige
  exige test-echelle-x11 "$PROGRAMME" xdotool import xrandr xrdb dbus-run-session dbus-send \
    /usr/libexec/at-spi-bus-launcher
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "test-echelle-x11: python3-pyatspi is missing (scripts/dev/deps.sh)" >&2; exit 2; }

  # The X server, then a private session bus for the rest, on which the
  # accessibility bus is started. Its services lose the X server only after
  # the session ends, which they report; that and the daemons' notes are noise.
  tmp=$(mktemp -d)
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh
  demarre_xvfb 1920x1080x24 || exit 1
  dans_une_session_dbus "$PROGRAMME" "${ECHELLES[@]}"
  exit
fi

# Inside the session bus.
shift
PROGRAMME=$1
shift
ECHELLES=("$@")
tmp=$(mktemp -d)
lecteur_pid=
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh
trap 'if [[ -n "$lecteur_pid" ]]; then kill "$lecteur_pid" 2>/dev/null || true; fi; nettoie_x11' EXIT
bus_accessible || { echo "test-echelle-x11: the accessibility bus does not start" >&2; exit 1; }

# Where the window puts its chart and fields, in points, and the days used:
# 21 June 2024 and 15 April 2024, counted from 1 January.
charge_disposition "$PROGRAMME" || exit 2
JOUR_JUIN=172
JOUR_AVRIL=105
COLONNES_GLISSEES=36 # device columns crossed by the drag
DROITES=12           # → presses, then
GAUCHES=5            # ← presses
ATTENTE_ECRAN=20    # seconds for the screen to show a step's outcome: only against a hang;
ATTENTE_COURTE=0.2  # after three misses at a scale (a broken scale), this

# dans_le_point POINT SCALE: a device pixel inside point POINT, its middle's.
dans_le_point() { en_pixels "$1.5" "$2"; }

# The runs of pure red device columns on the noon row of the chart, as
# "first-last first-last ...", in window device pixels.
# shellcheck disable=SC2317,SC2329 # called through attend_que
rouges() {
  local x0 largeur
  x0=$(dans_le_point "$GRAPH_X" "$s")
  largeur=$(($(dans_le_point $((GRAPH_X + GRAPH_LARGEUR)) "$s") - x0))
  import -window "$id" -crop "${largeur}x1+$x0+$ligne" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[:, ]+' -v x0="$x0" '
      NR > 1 { x = $1 + x0; r = ($0 ~ /#FF0000/) }
      NR > 1 && r && !dedans { debut = x; dedans = 1 }
      NR > 1 && !r && dedans { printf "%s%d-%d", sep, debut, x - 1; sep = " "; dedans = 0 }
      END { if (dedans) printf "%s%d-%d", sep, debut, x; print "" }'
}

# jaune_sur X Y: the window shows the plot area's yellow at device pixel (X, Y).
# shellcheck disable=SC2317,SC2329 # called through attend_que
jaune_sur() {
  [[ "$(import -window "$id" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null)" == *"#FFFF00"* ]]
}

# jour_du_bloc FIRST-LAST: the day whose chart column holds the run's middle.
# shellcheck disable=SC2317,SC2329 # called through attend_que
jour_du_bloc() {
  awk -v b="$1" -v s="$s" -v g=$((GRAPH_X + TRACE_GAUCHE)) 'BEGIN {
    split(b, c, "-"); printf "%d", int((c[1] + c[2] + 1) / 2 / s) - g }'
}

# jour_vu DAY [X]: the row shows one red run, of DAY (any day if DAY is
# empty; holding device column X if given); vu holds the reading.
# shellcheck disable=SC2317,SC2329 # called through attend_que
jour_vu() {
  vu=$(rouges)
  [[ -n "$vu" && "$vu" != *" "* ]] && { [[ -z "$1" ]] || [[ "$(jour_du_bloc "$vu")" == "$1" ]]; } &&
    { [[ -z "${2:-}" ]] || ((${2:-0} >= ${vu%-*} && ${2:-0} <= ${vu#*-})); }
}

# colonne_juste X: one red run, holding device column X, of the day in the
# date field (read into lu).
# shellcheck disable=SC2317,SC2329 # called through attend_que
colonne_juste() {
  jour_vu "" "$1" && date_lue && [[ "$(jour_du_bloc "$vu")" == "$(jour_de "$lu")" ]]
}

# attend_pas CMD...: CMD succeeds within $attente seconds, read every 0.02 s.
# A broken scale fails quickly: after three misses, $attente is short.
attend_pas() {
  PAS_ATTENTE=0.02 attend_que "$attente" "$@" && return 0
  manques=$((manques + 1))
  ((manques < 3)) || attente=$ATTENTE_COURTE
  return 1
}

# attend_jour DAY [X]: waits for jour_vu DAY [X]; vu holds the last reading.
attend_jour() { attend_pas jour_vu "$@"; }

# date_lue: reads the date field into lu (empty if the reader is silent).
date_lue() {
  lu=
  echo >&"${DATE_LUE[1]}"
  IFS= read -r -t 10 lu <&"${DATE_LUE[0]}" || lu=
}

# jour_de DATE: the day of 2024 that "dd/mm/2024" names, counted from 1 January.
jour_de() {
  local numero
  numero=$(date -u -d "${1:6:4}-${1:3:2}-${1:0:2}" +%j 2>/dev/null) || { echo -1000; return; }
  echo $((10#$numero - 1))
}

# nombre RUNS: how many runs.
nombre() {
  local runs
  read -ra runs <<<"$1"
  echo "${#runs[@]}"
}

# The screen's name, by which KDE lists its factor.
sortie=$(xrandr | awk '/ connected/ { print $1; exit }')
# lance ECHELLE: starts the program at that scale, as a desktop sets it.
lance() {
  local e=$1
  if [[ "$e" == dpi:* ]]; then
    echo "Xft.dpi: ${e#dpi:}" | xrdb -merge
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$PROGRAMME" >"$journal" 2>&1 &
  else
    xrdb -remove 2>/dev/null || true
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="$sortie=$e;" \
      "$PROGRAMME" >"$journal" 2>&1 &
  fi
  prog_pid=$!
}

echec=0
for e in "${ECHELLES[@]}"; do
  journal="$tmp/$e.log"
  lance "$e"
  if ! id=$(attend_fenetre "$prog_pid" "$journal"); then
    echo "FAIL echelle $e: no window" >&2
    echec=1
    continue
  fi
  geometrie_fenetre "$id"
  # The scale the window took: Xft.dpi N asks for N / 96, which a Qt that
  # takes only fonts from it does not give.
  s=${e#dpi:}
  if [[ "$e" == dpi:* ]]; then
    s=$(awk -v d="$s" 'BEGIN { print d / 96 }')
    if ((ww == FENETRE_LARGEUR)); then
      echo "skip echelle $e: this Qt takes no scale from Xft.dpi (the window stays $ww x $wh)"
      kill -TERM "$prog_pid" 2>/dev/null || true
      attend_fin "$prog_pid" 2 || true
      prog_pid=
      continue
    fi
  fi
  # The date field's reader, for this program.
  coproc DATE_LUE { /usr/bin/python3 scripts/system/lit-date.py 2>"$tmp/lecteur.log"; }
  lecteur_pid=$DATE_LUE_PID
  if ! IFS= read -r -t 30 lu <&"${DATE_LUE[0]}"; then
    echo "FAIL echelle $e: the date field cannot be read over AT-SPI" >&2
    cat "$tmp/lecteur.log" >&2
    exit 1
  fi
  faute=0
  attente=$ATTENTE_ECRAN
  manques=0
  ligne=$(dans_le_point $((GRAPH_Y + LIGNE_MIDI)) "$s")
  # The window is painted once the chart's noon row shows its plot area (the
  # checks below report it if it never does).
  attend_que 5 jaune_sur "$(dans_le_point $((GRAPH_X + 200)) "$s")" "$ligne" || true
  place="window at ($wx, $wy), $ww x $wh device pixels"
  if ((wx < 0 || wy < 0 || wx + ww > 1920 || wy + wh > 1080)) && ((ww <= 1920 && wh <= 1080)); then
    echo "FAIL echelle $e: $place, not wholly on the screen" >&2
    faute=1
  elif (($(awk -v s="$s" -v x="$FENETRE_X" -v y="$FENETRE_Y" -v l="$FENETRE_LARGEUR" -v h="$FENETRE_HAUTEUR" \
    'BEGIN { print ((x + l) * s <= 1920 && (y + h) * s <= 1080) }'))) &&
    (($(awk -v x="$wx" -v y="$wy" -v s="$s" -v px="$FENETRE_X" -v py="$FENETRE_Y" \
      'BEGIN { print (x - px * s > 1 || px * s - x > 1 || y - py * s > 1 || py * s - y > 1) }'))); then
    echo "FAIL echelle $e: $place, not at ($FENETRE_X, $FENETRE_Y) points" >&2
    faute=1
  fi

  # 48.85 in the latitude field, 21/06/2024 in the date field, then Calculer:
  # a year plot with its marker on 21 June.
  xdotool mousemove "$((wx + $(dans_le_point "$EDLAT_CLIC_X" "$s")))" "$((wy + $(dans_le_point "$EDLAT_CLIC_Y" "$s")))" click 1
  xdotool type --delay 20 48.85
  xdotool mousemove "$((wx + $(dans_le_point "$EDDAT_CLIC_X" "$s")))" "$((wy + $(dans_le_point "$EDDAT_CLIC_Y" "$s")))" click 1
  xdotool key ctrl+a
  xdotool type --delay 20 21/06/2024
  xdotool mousemove "$((wx + $(dans_le_point "$CALCULER_CLIC_X" "$s")))" "$((wy + $(dans_le_point "$CALCULER_CLIC_Y" "$s")))" click 1
  if ! attend_jour "$JOUR_JUIN"; then
    echo "FAIL echelle $e: after Calculer the noon row shows red at ${vu:-none}, not one marker of 21 June" >&2
    faute=1
  fi
  juin=$vu

  # The drag: pressed a few days earlier, then from 15 April on one device
  # column at a time.
  premier=$(dans_le_point $((GRAPH_X + TRACE_GAUCHE + JOUR_AVRIL)) "$s")
  xdotool mousemove "$((wx + $(dans_le_point $((GRAPH_X + TRACE_GAUCHE + JOUR_AVRIL - 5)) "$s")))" "$((wy + ligne))" mousedown 1
  faux=0
  details=
  for ((x = premier; x < premier + COLONNES_GLISSEES; x++)); do
    xdotool mousemove "$((wx + x))" "$((wy + ligne))"
    # One red run, under the pointer, and the day picked, the one in the
    # date field, is its day: the screen and the field are read until they
    # agree, or the time runs out.
    if ! attend_pas colonne_juste "$x"; then
      date_lue
      faux=$((faux + 1))
      details+=" $x(${lu:-no date}, red ${vu:-none})"
    fi
  done
  xdotool mouseup 1
  apres_glisse=$vu
  if ((faux)); then
    echo "FAIL echelle $e: dragged over $COLONNES_GLISSEES device columns, $faux do not show one marker, of the day in the date field, under the pointer:$details" >&2
    echo "     after the drag $(nombre "$apres_glisse") red marks on the noon row at $apres_glisse (21 June was at $juin)" >&2
    faute=1
  fi

  # The keys: the press gave the chart the focus; each → or ← moves the
  # marker from the day in the date field to the next or the previous day,
  # on the device columns right after or right before its own.
  date_lue
  jour=$(jour_de "$lu")
  avant=$vu
  touches_fausses=
  for touche in $(printf 'Right %.0s' $(seq "$DROITES")) $(printf 'Left %.0s' $(seq "$GAUCHES")); do
    xdotool key "$touche"
    if [[ "$touche" == Right ]]; then jour=$((jour + 1)); else jour=$((jour - 1)); fi
    if attend_jour "$jour"; then
      if [[ "$touche" == Right ]] && ((${vu%-*} != ${avant#*-} + 1)) ||
        [[ "$touche" == Left ]] && ((${vu#*-} != ${avant%-*} - 1)); then
        touches_fausses+=" $touche->day $jour(red $vu after $avant)"
      fi
    else
      touches_fausses+=" $touche->day $jour(red ${vu:-none})"
    fi
    avant=$vu
    date_lue
    [[ "$(jour_de "$lu")" == "$jour" ]] || touches_fausses+=" $touche->day $jour(${lu:-no date})"
  done
  apres_touches=$vu
  if [[ -n "$touches_fausses" ]]; then
    echo "FAIL echelle $e: after keys the screen or the date field is not that of the chosen day:$touches_fausses" >&2
    echo "     after $DROITES → and $GAUCHES ← $(nombre "$apres_touches") red marks at $apres_touches" >&2
    faute=1
  fi
  if ((faute)); then
    echec=1
  else
    echo "ok   echelle $e: $place; one marker, of the day in the date field, under the pointer at all $COLONNES_GLISSEES device columns of the drag and after $((DROITES + GAUCHES)) keys"
  fi
  kill "$lecteur_pid" 2>/dev/null || true
  wait "$lecteur_pid" 2>/dev/null || true
  lecteur_pid=
  kill -TERM "$prog_pid" 2>/dev/null || true
  attend_fin "$prog_pid" 2 || true
  prog_pid=
done
exit $echec
