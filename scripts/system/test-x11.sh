#!/usr/bin/env bash
# Runs the program on a real X server: a private Xvfb display, Qt's xcb platform.
# Waits until the main window is mapped, closes it as a window manager would
# (a WM_DELETE_WINDOW message) and requires that it ends with exit status 0
# (waited for up to ATTENTE_FIN seconds, only against a hang); once with no
# locale set and once under fr_FR.UTF-8.
#
#   scripts/system/test-x11.sh [PROGRAM [CLOSER]]
#
# PROGRAM defaults to build/solmarin, CLOSER to build/tools/fermefenetre.
# Sanitizer settings (ASAN_OPTIONS, LSAN_OPTIONS) in the environment are passed on.
set -euo pipefail
cd "$(dirname "$0")/../.."

PROGRAMME=${1:-build/solmarin}
FERME=${2:-build/tools/fermefenetre}
TITRE=Solmarin

for f in "$PROGRAMME" "$FERME"; do
  [[ -x "$f" ]] || { echo "test-x11: $f is missing; build it first" >&2; exit 2; }
done

tmp=$(mktemp -d)
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh
demarre_xvfb 1024x768x24 || exit 1
mkdir -m 700 "$tmp/run"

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

  local id
  id=$(attend_fenetre "$prog_pid" "$journal") || { echo "FAIL x11 $nom" >&2; return 1; }

  "$FERME" "$id"
  local statut=0
  attend_fin "$prog_pid" || statut=$?
  prog_pid=
  if ((statut == 124)); then
    echo "FAIL x11 $nom: still running ${ATTENTE_FIN} s after WM_DELETE_WINDOW" >&2
    cat "$journal" >&2
    return 1
  fi
  if ((statut != 0)); then
    echo "FAIL x11 $nom: exit status $statut after WM_DELETE_WINDOW" >&2
    cat "$journal" >&2
    return 1
  fi
  if [[ -n "$(fenetre_visible)" ]]; then
    echo "FAIL x11 $nom: the window is still shown" >&2
    return 1
  fi
  echo "ok   x11 $nom: window $id closed, exit status 0"
}

echo "x11: $PROGRAMME on display $DISPLAY"
echec=0
essai locale-defaut || echec=1
essai fr_FR.UTF-8 LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 || echec=1
exit $echec
