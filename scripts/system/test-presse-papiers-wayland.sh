#!/usr/bin/env bash
# The chart's copies on Wayland, as a user meets them: sway's headless
# backend as the compositor, Qt's wayland platform, keys typed through the
# compositor's virtual keyboard (wtype), the clipboard read back with
# wl-paste. The latitude 45 and the date 21/06/2024 are typed and Enter
# calculates; Tab reaches the chart; Ctrl+C there puts a 385 x 264 image/png
# on the clipboard whose marker column is the plot's (column 192, red from
# row 58 to 213, navy above and below); the Menu key (the first item
# selected), Down and Enter put the day's line on it as text/plain. Both stay while the program
# runs; it exits 0 on SIGTERM while it owns the clipboard, and wl-paste
# still answers afterwards.
#
#   scripts/system/test-presse-papiers-wayland.sh [PROGRAM]   (default: build/solmarin)
#
# SOLMARIN_CAPTURES=DIR keeps a screenshot of the open menu there (grim).
set -euo pipefail
cd "$(dirname "$0")/../.."

PROGRAMME=${1:-build/solmarin}
ATTENTE=30
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # exige
exige test-presse-papiers-wayland "$PROGRAMME" sway swaymsg wtype wl-paste grim convert

# sway refuses to run as root (a chroot's tests, the gate): the whole test
# then runs as nobody, from a copy of the program and of these scripts that
# nobody can read when the checkout is out of its reach (under /root).
if [[ $(id -u) -eq 0 ]]; then
  command -v setpriv >/dev/null || { echo "test-presse-papiers-wayland: setpriv is missing" >&2; exit 2; }
  copie=$(mktemp -d)
  trap 'rm -rf "$copie"' EXIT
  mkdir -p "$copie/scripts/system"
  cp scripts/system/test-presse-papiers-wayland.sh scripts/system/lib-session.sh "$copie/scripts/system/"
  cp "$PROGRAMME" "$copie/solmarin"
  cp "${DISPOSITION:-$(dirname "$PROGRAMME")/disposition.env}" "$copie/disposition.env"
  chmod -R a+rX "$copie"
  [[ -z "${SOLMARIN_CAPTURES:-}" ]] || { mkdir -p "$SOLMARIN_CAPTURES" && chown 65534:65534 "$SOLMARIN_CAPTURES"; }
  rc=0
  setpriv --reuid=65534 --regid=65534 --clear-groups env -u DISPOSITION HOME=/tmp \
    "$copie/scripts/system/test-presse-papiers-wayland.sh" "$copie/solmarin" || rc=$?
  exit "$rc"
fi

tmp=$(mktemp -d)
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # sway, attend_fin, and the clean-up of sway and the program
charge_disposition "$PROGRAMME" || exit 2 # the chart's size, that of the picture copied

mkdir -m 700 "$tmp/run"
export XDG_RUNTIME_DIR="$tmp/run"
echecs=0
echec() {
  echo "FAIL wayland clipboard: $*" >&2
  echecs=$((echecs + 1))
}
fatal() {
  echec "$@"
  tail -n 20 "$tmp/programme.log" "$tmp/sway.conf.log" >&2 || true
  exit 1
}
echo 'output HEADLESS-1 resolution 1024x768' >"$tmp/sway.conf"
demarre_sway "$tmp/sway.conf" || fatal "sway did not start"

env --default-signal=TERM -u DISPLAY QT_QPA_PLATFORM=wayland "$PROGRAMME" >"$tmp/programme.log" 2>&1 &
prog_pid=$!
# The window as sway sees it: shown, then with the keyboard's focus.
fenetre_montree() { swaymsg -t get_tree 2>/dev/null | grep -q '"name": "Solmarin"'; }
fenetre_active() { swaymsg -t get_tree 2>/dev/null | grep -B30 '"name": "Solmarin"' | grep -q '"focused": true'; }
attend_que "$ATTENTE" pret_ou_fini "$prog_pid" fenetre_montree || fatal "no window within ${ATTENTE} s"
fenetre_montree || fatal "the program ended before its window appeared"
attend_que "$ATTENTE" fenetre_active || fatal "the window never got the focus"
echo "ok   wayland clipboard: window \"Solmarin\" shown by sway on $WAYLAND_DISPLAY"

# Each wtype is a new virtual keyboard whose keymap the program must take
# first: a pause before the keys, one key or text a call, a pause between
# the letters.
touche() { wtype -s 300 -d 40 "$@"; }
touches() {
  local k
  for k in "$@"; do touche -k "$k"; done
}
# edLat has the focus: 45, then edDat (two Tabs), all of it replaced, Enter.
touche 45
touches Tab Tab
touche -M ctrl a -m ctrl
touche 21/06/2024
touche -k Return
# Tab from edDat: edLS, edZS, edCS, Calculer, the slider, the chart.
touches Tab Tab Tab Tab Tab Tab

# wl-paste TYPE FILE: the clipboard's content of that type, waited for.
lit_presse_papiers() { wl-paste -n -t "$1" >"$2" 2>/dev/null && [[ -s "$2" ]]; }
colle() { attend_que 5 lit_presse_papiers "$1" "$2"; }

touche -M ctrl c -m ctrl
colle image/png "$tmp/copie.png" || fatal "Ctrl+C on the chart put no image/png on the clipboard ($(wl-paste -l 2>&1 | tr '\n' ' '))"
taille=$(identify -format '%wx%h' "$tmp/copie.png")
[[ "$taille" == "${GRAPH_LARGEUR}x$GRAPH_HAUTEUR" ]] || echec "the picture is $taille, not ${GRAPH_LARGEUR}x$GRAPH_HAUTEUR"
# Column 192 of 45° N on 21 June 2024: navy rows 16-57, red 58-213, navy 214-255.
colonne=$(convert "$tmp/copie.png" -crop 1x240+192+16 +repage -depth 8 txt:- |
  awk 'NR > 1 { print $3 }' | uniq -c | awk '{ printf "%s %s; ", $1, $2 }')
[[ "$colonne" == "42 #000080; 156 #FF0000; 42 #000080; " ]] ||
  echec "the copied picture's marker column reads: $colonne"
echo "ok   wayland clipboard: Ctrl+C on the chart, wl-paste reads image/png $taille, column 192: $colonne"

# The menu, its screenshot and its second item in one wtype: when a virtual
# keyboard goes, sway moves the keyboard's focus, which closes an open menu.
capture=()
[[ -z "${SOLMARIN_CAPTURES:-}" ]] || capture=(-s 800)
wtype -s 300 -k Menu "${capture[@]}" -s 400 -k Down -s 200 -k Return &
clavier=$!
if [[ -n "${SOLMARIN_CAPTURES:-}" ]]; then
  sleep 1
  mkdir -p "$SOLMARIN_CAPTURES" && grim "$SOLMARIN_CAPTURES/wayland-menu-graphique.png" &&
    echo "     screenshot $SOLMARIN_CAPTURES/wayland-menu-graphique.png"
fi
wait "$clavier"
attendu='21/06/2024, latitude 45° nord : Lever 04:12:50, Zénith 12:01:26, Coucher 19:50:01, Durée du jour 15:37:10'
colle text/plain "$tmp/ligne.txt" || fatal "the menu's second item put no text/plain on the clipboard"
ligne=$(cat "$tmp/ligne.txt")
[[ "$ligne" == "$attendu" ]] || echec "wl-paste reads '$ligne', expected '$attendu'"
echo "ok   wayland clipboard: \"Copier les résultats\", wl-paste reads text/plain '$ligne'"

# Still there a while later, the program running on.
touche -k Left
if ! colle text/plain "$tmp/ligne2.txt" || [[ "$(cat "$tmp/ligne2.txt")" != "$ligne" ]]; then
  echec "the clipboard lost the line while the program runs"
fi

kill -0 "$prog_pid" 2>/dev/null || fatal "the program did not stay up"
statut=0
termine "$prog_pid" 30 || statut=$?
((statut == 0)) || echec "exit status $statut after SIGTERM while owning the clipboard"
timeout 30 wl-paste -n -t text/plain >/dev/null 2>&1 || [[ $? != 124 ]] || echec "wl-paste hangs once the owner has gone"
# Qt 6.11 warns of a keyboard leave for a surface it had not entered when
# sway drops one of wtype's virtual keyboards: sway's doing, not the program's.
if grep -v -e 'XDG_RUNTIME_DIR' -e 'Ignoring unexpected wl_keyboard.leave event' "$tmp/programme.log" >&2; then
  echec "the program wrote the lines above"
fi
((echecs == 0)) || exit 1
echo "ok   wayland clipboard: kept while the program runs; exit status 0 on SIGTERM while owning it; wl-paste answers after"
