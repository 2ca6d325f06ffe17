#!/usr/bin/env bash
# The chart on a scaled screen of a real X server: Xvfb at 1920 x 1080, the
# program at QT_SCALE_FACTOR 1, 1.25, 1.5, 1.75, 2 and 3 (or those given). At each
# scale the window must lie wholly on the screen, at (327, 194) points when it
# fits there. Then, after a calculation at 45°, xdotool presses the left button
# on the chart and moves the pointer over every device column of twelve days;
# after each move the red marker must be drawn under the pointer's device
# pixel (read back from the screen with ImageMagick's import).
#
#   scripts/test-echelle-x11.sh [PROGRAM [SCALE...]]   (default: build/solmarin)
set -euo pipefail
cd "$(dirname "$0")/.."

PROGRAMME=${1:-build/solmarin}
shift || true
ECHELLES=("$@")
((${#ECHELLES[@]})) || ECHELLES=(1 1.25 1.5 1.75 2 3)
TITRE=Solmarin
[[ -x "$PROGRAMME" ]] || { echo "test-echelle-x11: $PROGRAMME is missing; build it first" >&2; exit 2; }
for outil in xdotool import; do
  command -v "$outil" >/dev/null || { echo "test-echelle-x11: $outil is not installed" >&2; exit 2; }
done

tmp=$(mktemp -d)
# shellcheck source=scripts/lib-x11.sh
. scripts/lib-x11.sh
demarre_xvfb 1920x1080x24 || exit 1
mkdir -m 700 "$tmp/run"

# en_pixels POINTS SCALE: the device coordinate of a coordinate in points.
en_pixels() { awk -v p="$1" -v s="$2" 'BEGIN { printf "%d", p * s }'; }

# Device columns of one row of the window that are pure red, as "first last".
rouges() {
  local id=$1 ligne=$2
  import -window "$id" -crop "2000x1+0+$ligne" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[:, ]+' '/#FF0000/ { if (d == "") d = $1; f = $1 } END { print d, f }'
}

echec=0
for s in "${ECHELLES[@]}"; do
  journal="$tmp/$s.log"
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$s XDG_RUNTIME_DIR="$tmp/run" "$PROGRAMME" >"$journal" 2>&1 &
  prog_pid=$!
  if ! id=$(attend_fenetre "$prog_pid" "$journal"); then
    echo "FAIL echelle $s: no window" >&2
    echec=1
    continue
  fi
  sleep 0.3
  infos=$(xwininfo -id "$id")
  wx=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$infos")
  wy=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$infos")
  ww=$(awk '/Width:/ { print $NF }' <<<"$infos")
  wh=$(awk '/Height:/ { print $NF }' <<<"$infos")
  place="window at ($wx, $wy), $ww x $wh device pixels"
  if ((wx < 0 || wy < 0 || wx + ww > 1920 || wy + wh > 1080)) && ((ww <= 1920 && wh <= 1080)); then
    echo "FAIL echelle $s: $place, not wholly on the screen" >&2
    echec=1
  elif (($(awk -v s="$s" 'BEGIN { print ((327 + 441) * s <= 1920 && (194 + 419) * s <= 1080) }'))) &&
    (($(awk -v x="$wx" -v y="$wy" -v s="$s" 'BEGIN { print (x - 327 * s > 1 || 327 * s - x > 1 || y - 194 * s > 1 || 194 * s - y > 1) }'))); then
    echo "FAIL echelle $s: $place, not at (327, 194) points" >&2
    echec=1
  fi

  # 45 in the latitude field, then Calculer: a year plot with its marker.
  xdotool mousemove "$((wx + $(en_pixels 150 "$s")))" "$((wy + $(en_pixels 28 "$s")))" click 1
  xdotool type --delay 20 45
  xdotool mousemove "$((wx + $(en_pixels 80 "$s")))" "$((wy + $(en_pixels 103 "$s")))" click 1
  sleep 0.3

  # The chart's noon row, and every device column of days 130 to 141.
  ligne=$(en_pixels "$((144 + 136)).5" "$s")
  premier=$(awk -v s="$s" 'BEGIN { x = (41 + 150) * s; printf "%d", (x == int(x)) ? x : int(x) + 1 }')
  dernier=$(awk -v s="$s" 'BEGIN { printf "%d", (41 + 162) * s - 1 }')
  xdotool mousemove "$((wx + $(en_pixels 141 "$s")))" "$((wy + ligne))" mousedown 1
  faux=0
  total=0
  details=
  for ((x = premier; x <= dernier; x++)); do
    xdotool mousemove "$((wx + x))" "$((wy + ligne))"
    sleep 0.08
    read -r debut fin < <(rouges "$id" "$ligne")
    total=$((total + 1))
    if [[ -z "$debut" ]] || ((x < debut || x > fin)); then
      faux=$((faux + 1))
      details+=" $x(red ${debut:-none}-${fin:-none})"
    fi
  done
  xdotool mouseup 1
  if ((faux)); then
    echo "FAIL echelle $s: $faux of $total device columns show the marker elsewhere:$details" >&2
    echec=1
  else
    echo "ok   echelle $s: $place; marker under the pointer at all $total device columns"
  fi
  kill -TERM "$prog_pid" 2>/dev/null || true
  attend_fin "$prog_pid" 2 || true
  prog_pid=
done
exit $echec
