#!/usr/bin/env bash
# Retakes the README's screenshot (docs/solmarin.png): the window on a private
# Xvfb display after a calculation at 48.85° N on 21 June, the day marker
# dragged to 1 August. Maintainer tool: installs Xvfb, xdotool, xwininfo, xwd
# and ImageMagick when missing; the build itself never needs them.
#
#   scripts/dev/capture-ecran.sh [PROGRAM [OUT]]   (build/solmarin, docs/solmarin.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
PROGRAM=${1:-build/solmarin}
OUT=${2:-docs/solmarin.png}
[[ -x "$PROGRAM" ]] || {
  echo "capture-ecran: $PROGRAM is missing: run make run or make package first" >&2
  exit 2
}

SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo)
manque=()
for p in xdotool:xdotool xwd:x11-apps xwininfo:x11-utils import:imagemagick Xvfb:xvfb; do
  command -v "${p%%:*}" >/dev/null || manque+=("${p#*:}")
done
if ((${#manque[@]})); then
  # A fresh system's apt knows no package until it is updated.
  compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null || "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manque[@]}"
fi
# ImageMagick 6 (Debian 12 and 13) or 7 (later).
convertit=(magick)
command -v magick >/dev/null || convertit=(convert-im6.q16)

tmp=$(mktemp -d)
TITRE=Solmarin
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # Xvfb, the window's wait, the clean-up
charge_disposition "$PROGRAM" || exit 2 # where to click and what to crop
demarre_xvfb 800x640x24 || exit 1

QT_QPA_PLATFORM=xcb LC_ALL=fr_FR.UTF-8 "$PROGRAM" >"$tmp/programme.log" 2>&1 &
prog_pid=$!
w=$(attend_fenetre "$prog_pid" "$tmp/programme.log")
geometrie_fenetre "$w"

# ecran_stable: the screen is the same as at the last call (its picture kept
# in $tmp/ecran.xwd), so what the last action drew is on it.
ecran_stable() {
  xwd -root -silent >"$tmp/nouvel.xwd"
  if cmp -s "$tmp/nouvel.xwd" "$tmp/ecran.xwd"; then return 0; fi
  mv "$tmp/nouvel.xwd" "$tmp/ecran.xwd"
  return 1
}
# ecran_nouveau: the screen differs from that picture, which it then becomes.
# shellcheck disable=SC2317 # called through attend_que
ecran_nouveau() { ! ecran_stable; }
# attend_ecran: what the last action drew has come (the screen is no longer
# the one kept before it) and is whole (two pictures in a row agree).
attend_ecran() { attend_que 10 ecran_nouveau && attend_que 10 ecran_stable; }

xdotool mousemove --window "$w" "$EDLAT_CLIC_X" "$EDLAT_CLIC_Y" click 1 type '48.85'
xdotool mousemove --window "$w" "$EDDAT_CLIC_X" "$EDDAT_CLIC_Y" click 1 key ctrl+a type '21/06/2026'
attend_que 10 ecran_stable || true # the typed fields shown, before Calculer
xdotool mousemove --window "$w" "$CALCULER_CLIC_X" "$CALCULER_CLIC_Y" click 1
attend_ecran
# Drag the marker from 21 June to 1 August, on the chart's row 156.
jour=$((GRAPH_X + TRACE_GAUCHE)) # the column of 1 January
ligne=$((GRAPH_Y + 156))
xdotool mousemove --window "$w" $((jour + 172)) $ligne mousedown 1 \
  mousemove --window "$w" $((jour + 200)) $ligne mousemove --window "$w" $((jour + 212)) $ligne mouseup 1
attend_ecran
"${convertit[@]}" "$tmp/ecran.xwd" -crop "${FENETRE_LARGEUR}x$FENETRE_HAUTEUR+$wx+$wy" +repage "$OUT"
echo "wrote $OUT"
