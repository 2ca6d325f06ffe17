#!/usr/bin/env bash
# Retakes the README's screenshot (docs/solmarin.png): the window on a private
# Xvfb display after a calculation at 48.85° N on 21 June, the day marker
# dragged to 1 August. Maintainer tool: installs xdotool, xwd and ImageMagick
# when missing; the build itself never needs them.
set -euo pipefail
cd "$(dirname "$0")/../.."
PROGRAM=${1:-build/solmarin}
OUT=${2:-docs/solmarin.png}

SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo)
manque=()
for p in xdotool:xdotool xwd:x11-apps convert-im6.q16:imagemagick Xvfb:xvfb; do
  command -v "${p%%:*}" >/dev/null || manque+=("${p#*:}")
done
if ((${#manque[@]})); then
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manque[@]}"
fi

tmp=$(mktemp -d)
TITRE=Solmarin
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # Xvfb, the window's wait, the clean-up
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
attend_ecran() { sleep 0.1 && attend_que 10 ecran_stable; }

xdotool mousemove --window "$w" 150 28 click 1 type '48.85'
xdotool mousemove --window "$w" 150 60 click 1 key ctrl+a type '21/06/2026'
xdotool mousemove --window "$w" 80 103 click 1
attend_ecran
# Drag the marker from 21 June to 1 August (chart column 20 + 212).
xdotool mousemove --window "$w" $((41 + 192)) 300 mousedown 1 \
  mousemove --window "$w" $((41 + 220)) 300 mousemove --window "$w" $((41 + 232)) 300 mouseup 1
attend_ecran
convert-im6.q16 "$tmp/ecran.xwd" -crop "441x419+$wx+$wy" +repage "$OUT"
echo "wrote $OUT"
