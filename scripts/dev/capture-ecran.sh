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

fd=$(mktemp)
Xvfb -displayfd 3 -screen 0 800x640x24 -nolisten tcp 3>"$fd" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null; rm -f "$fd" "$fd.xwd"' EXIT
for _ in $(seq 50); do [[ -s "$fd" ]] && break; sleep 0.1; done
DISPLAY=:$(cat "$fd")
export DISPLAY

QT_QPA_PLATFORM=xcb LC_ALL=fr_FR.UTF-8 "$PROGRAM" >/dev/null 2>&1 &
app=$!
w=$(xdotool search --sync --onlyvisible --name '^Solmarin$' | head -1)
read -r x y < <(xdotool getwindowgeometry "$w" | awk '/Position/ {split($2, p, ","); print p[1], p[2]}')

xdotool mousemove --window "$w" 150 28 click 1 type '48.85'
xdotool mousemove --window "$w" 150 60 click 1 key ctrl+a type '21/06/2026'
xdotool mousemove --window "$w" 80 103 click 1
sleep 0.5
# Drag the marker from 21 June to 1 August (chart column 20 + 212).
xdotool mousemove --window "$w" $((41 + 192)) 300 mousedown 1 \
  mousemove --window "$w" $((41 + 220)) 300 mousemove --window "$w" $((41 + 232)) 300 mouseup 1
sleep 0.5
xwd -root -silent >"$fd.xwd"
convert-im6.q16 "$fd.xwd" -crop "441x419+$x+$y" +repage "$OUT"
echo "wrote $OUT"
