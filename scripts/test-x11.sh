#!/usr/bin/env bash
# Runs the program on a real X server: a private Xvfb display, Qt's xcb platform.
# Waits until the main window is mapped, closes it as a window manager would
# (a WM_DELETE_WINDOW message) and requires exit status 0 within 2 s; once with
# no locale set and once under fr_FR.UTF-8.
#
#   scripts/test-x11.sh [PROGRAM [CLOSER]]
#
# PROGRAM defaults to build/solmarin, CLOSER to build/tools/fermefenetre.
# Sanitizer settings (ASAN_OPTIONS, LSAN_OPTIONS) in the environment are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."

PROGRAMME=${1:-build/solmarin}
FERME=${2:-build/tools/fermefenetre}
TITRE=Solmarin
ATTENTE_FENETRE=${ATTENTE_FENETRE:-30} # seconds for the window to appear
ATTENTE_FIN=2                          # seconds to exit after the close request

for f in "$PROGRAMME" "$FERME"; do
  [[ -x "$f" ]] || { echo "test-x11: $f is missing; build it first" >&2; exit 2; }
done

tmp=$(mktemp -d)
xvfb_pid=
prog_pid=
nettoie() {
  [[ -n "$prog_pid" ]] && kill -KILL "$prog_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap nettoie EXIT

# Xvfb picks a free display itself and writes its number to fd 3 once it is
# ready, so this never collides with another server on the machine.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [[ -s "$tmp/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$tmp/display" ]] || { echo "test-x11: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$tmp/display")"
export DISPLAY
mkdir -m 700 "$tmp/run"

# Id of the viewable top-level window with the program's title, or nothing.
fenetre_visible() {
  local id
  for id in $(xwininfo -root -tree | awk -v t="\"$TITRE\":" '$2 == t { print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return
    fi
  done
}

# essai NAME [VAR=VALUE...]: one start and close under the given locale variables.
essai() {
  local nom=$1
  shift
  local sans_locale=()
  local v
  for v in $(compgen -e); do
    [[ "$v" == LANG || "$v" == LANGUAGE || "$v" == LC_* ]] && sans_locale+=(-u "$v")
  done
  local journal="$tmp/$nom.log"

  env "${sans_locale[@]}" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$tmp/run" "$@" \
    "$PROGRAMME" >"$journal" 2>&1 &
  prog_pid=$!

  local id='' debut=$SECONDS
  while [[ -z "$id" ]]; do
    if ! kill -0 "$prog_pid" 2>/dev/null; then
      echo "FAIL x11 $nom: $PROGRAMME ended before its window was mapped" >&2
      cat "$journal" >&2
      return 1
    fi
    if ((SECONDS - debut > ATTENTE_FENETRE)); then
      echo "FAIL x11 $nom: no window \"$TITRE\" mapped within ${ATTENTE_FENETRE} s" >&2
      cat "$journal" >&2
      return 1
    fi
    sleep 0.1
    id=$(fenetre_visible)
  done

  "$FERME" "$id"
  local t0=$EPOCHREALTIME
  local fin_ms=$((ATTENTE_FIN * 1000))
  while kill -0 "$prog_pid" 2>/dev/null; do
    local ms=$(((${EPOCHREALTIME/./} - ${t0/./}) / 1000))
    if ((ms > fin_ms)); then
      echo "FAIL x11 $nom: still running ${ATTENTE_FIN} s after WM_DELETE_WINDOW" >&2
      kill -KILL "$prog_pid" 2>/dev/null || true
      wait "$prog_pid" 2>/dev/null || true
      prog_pid=
      cat "$journal" >&2
      return 1
    fi
    sleep 0.02
  done
  local statut=0
  wait "$prog_pid" || statut=$?
  prog_pid=
  local ms=$(((${EPOCHREALTIME/./} - ${t0/./}) / 1000))
  if ((statut != 0)); then
    echo "FAIL x11 $nom: exit status $statut after WM_DELETE_WINDOW" >&2
    cat "$journal" >&2
    return 1
  fi
  echo "ok   x11 $nom: window $id closed, exit 0 after ${ms} ms"
}

echo "x11: $PROGRAMME on display $DISPLAY"
echec=0
essai locale-defaut || echec=1
essai fr_FR.UTF-8 LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 || echec=1
exit $echec
