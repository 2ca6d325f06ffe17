#!/usr/bin/env bash
# What the Orca screen reader says while the keyboard alone does the job.
# Orca runs beside the program (scripts/session-accessible.sh) with its debug
# log; no synthesizer is needed, since Orca logs every utterance as a
# "SPEECH OUTPUT" line before handing it on. The script presses the keys of a
# calculation (Enter in the date field, Space on Calculer), a slider step and
# chart keys, and prints what Orca said after each, from the log's time stamps.
#
#   scripts/orca-parole.sh [--verifie] [PROGRAM]   PROGRAM defaults to build/solmarin
#
# With --verifie it also requires the results to have been spoken after Enter,
# the slider step and the chart key, and a burst of ten chart keys to have
# been spoken once. ORCA_LOG=FILE keeps Orca's whole debug log in FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == --dans-la-session ]]; then
  verifie=$2
  journal="$TMPDIR/orca.debug"
  orca --debug-file "$journal" >"$TMPDIR/orca.out" 2>&1 &
  orca_pid=$!
  trap 'kill "$orca_pid" 2>/dev/null || true; wait "$orca_pid" 2>/dev/null || true' EXIT
  # Orca's log is written in blocks, so it cannot tell when Orca is ready;
  # a few seconds are plenty on an idle display.
  sleep 6
  xdotool search --sync --onlyvisible --name '^Solmarin$' windowfocus --sync
  sleep 2
  marques="$TMPDIR/marques"
  : >"$marques"
  # etape TITLE XDOTOOL-ARGS...: notes the time, acts, and leaves Orca time to speak.
  etape() {
    echo "$(date +%H:%M:%S.%6N) $1" >>"$marques"
    shift
    xdotool "$@"
    sleep 2
  }
  etape "focus in the latitude field" key --delay 100 Tab shift+Tab
  etape "typing 45 in edLat (a whole number: the slider follows)" type --delay 80 45
  etape "Tab, Tab to edDat, 21/06/2024" key --delay 100 Tab Tab ctrl+a type --delay 80 21/06/2024
  etape "Enter in edDat" key Return
  etape "Tab x4 to Calculer" key --delay 150 Tab Tab Tab Tab
  etape "Space on Calculer" key space
  etape "Tab to the slider" key Tab
  etape "Up on the slider" key Up
  etape "Tab to the chart" key Tab
  etape "Right on the chart" key Right
  etape "End on the chart" key End
  etape "PageUp on the chart" key Prior
  etape "ten Left in a row on the chart" key --delay 30 Left Left Left Left Left Left Left Left Left Left
  sleep 2
  # Ending Orca closes its log, so every line is written.
  kill -TERM "$orca_pid" 2>/dev/null || true
  for ((i = 0; i < 100; i++)); do
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$orca_pid" 2>/dev/null || true
  [[ -n "${ORCA_LOG:-}" ]] && cp "$journal" "$ORCA_LOG"

  # Each spoken line goes under the last step that began before it.
  sortie="$TMPDIR/parole"
  awk 'NR == FNR { t[++n] = $1; sub(/^[^ ]+ /, ""); titre[n] = $0; next }
       /^[0-9:.]+ - SPEECH OUTPUT: / {
         k = 0
         for (i = 1; i <= n; i++) if (t[i] <= $1) k = i
         if (k == 0) next
         ligne = $0
         sub(/^[^-]+- SPEECH OUTPUT: /, "", ligne)
         sub(/\{.*$/, "", ligne)
         dit[k] = dit[k] "  " ligne "\n"
       }
       END { for (i = 1; i <= n; i++) printf "--- %s\n%s", titre[i], (i in dit) ? dit[i] : "  (nothing)\n" }' \
    "$marques" "$journal" >"$sortie"
  cat "$sortie"
  [[ "$verifie" == oui ]] || exit 0

  # parle STEP TEXT [COUNT]: TEXT was spoken after STEP, COUNT times if given.
  echecs=0
  parle() {
    local n
    n=$(awk -v e="--- $1" '/^--- / { dedans = ($0 == e); next } dedans' "$sortie" | grep -cF -- "$2" || true)
    if { [[ -n "${3:-}" ]] && ((n != $3)); } || ((n == 0)); then
      echo "FAIL  after \"$1\" Orca said \"$2\" $n times" >&2
      echecs=$((echecs + 1))
    else
      echo "ok    after \"$1\" Orca said \"$2\""
    fi
  }
  parle "Enter in edDat" "notification 21/06/2024 : Lever 04:12:50, Zénith 12:01:26, Coucher 19:50:01, Durée du jour 15:37:10."
  parle "Space on Calculer" "notification 21/06/2024 : Lever 04:12:50, Zénith 12:01:26, Coucher 19:50:01, Durée du jour 15:37:10."
  parle "Up on the slider" "'45.5'"
  parle "Up on the slider" "notification 21/06/2024 : Lever "
  parle "Right on the chart" "notification 22/06/2024 : Lever "
  parle "ten Left in a row on the chart" "notification " 1
  parle "ten Left in a row on the chart" "notification 20/11/2024 : Lever "
  ((echecs == 0))
  exit
fi

verifie=non
if [[ "${1:-}" == --verifie ]]; then
  verifie=oui
  shift
fi
command -v orca >/dev/null || { echo "orca-parole: orca is missing (scripts/deps.sh)" >&2; exit 2; }
exec scripts/session-accessible.sh "${1:-build/solmarin}" "$0" --dans-la-session "$verifie"
