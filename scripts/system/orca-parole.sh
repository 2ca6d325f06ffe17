#!/usr/bin/env bash
# What the Orca screen reader says while the program is used with the keyboard
# and the mouse. Orca runs with its debug log in a private session
# (scripts/system/session-accessible.sh); no synthesizer is needed, since Orca
# logs every utterance as a "SPEECH OUTPUT" line before handing it on. The
# script clicks Calculer and presses Enter and Space on it, presses Enter in
# the date field, steps the slider and comes back to it, moves through the
# chart with its keys and drags on it, and prints what Orca said after each.
# Orca's log is read as it is written: the script waits for Orca to say it is
# on and to follow the focus into the window, and after each action for what
# it should say and then for Orca to fall silent, never a fixed time.
#
#   scripts/system/orca-parole.sh [--verifie] [--ordre avant|pendant|relance] [PROGRAM]
#       PROGRAM defaults to build/solmarin
#
# The start order: avant (the default), Orca on before the program starts;
# pendant, Orca turned on while the program runs with the focus; relance, Orca
# on before, then ended and started again while the program runs.
# With --verifie it also requires the results to have been spoken after each
# way of calculating and picking a day (a burst of ten chart keys and a drag
# spoken once each), the slider's value with its half ("45.5") at each step
# and focus, before the results of a step, and the chart's description.
# ORCA_LOG=FILE keeps Orca's whole debug log in FILE, ORCA_BUS=FILE what
# crossed the accessibility bus (dbus-monitor). Without Orca, Speech
# Dispatcher, Xvfb, xdotool or the accessibility bus, the step is skipped
# (exit status 77).
set -euo pipefail
cd "$(dirname "$0")/../.."

if [[ "${1:-}" == --dans-la-session ]]; then
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh # attend_que, attend_fin
  verifie=$2
  ordre=$3
  journal="$TMPDIR/orca.debug"
  : >"$journal"
  # Where Speech Dispatcher is installed (Orca's recommended way to speak),
  # Orca starts it and waits on it; on a machine without a sound server its
  # audio never opens and Orca stops hearing events. The session's own
  # configuration sends the sound to ALSA's null device, so it speaks at once.
  if [[ -f /etc/speech-dispatcher/speechd.conf ]]; then
    mkdir -p "$HOME/.config/speech-dispatcher"
    { cat /etc/speech-dispatcher/speechd.conf
      printf 'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'; } \
      >"$HOME/.config/speech-dispatcher/speechd.conf"
  fi
  # ORCA_BUS=FILE: what crosses the accessibility bus, for reading the start
  # orders: the events, the registry's listener signals and the queries of them.
  if [[ -n "${ORCA_BUS:-}" ]]; then
    adresse=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress | tr -d ' ')
    dbus-monitor --address "$adresse" "type='signal'" "type='method_call',member='GetRegisteredEvents'" \
      "type='method_call',member='RegisterEvent'" >"$ORCA_BUS" 2>&1 &
  fi
  # demarre_orca: starts Orca, its debug log in $journal (emptied first).
  # Orca writes its debug log through a block buffer; it is started with that
  # file line-buffered instead, so every line is on disk as soon as Orca logs
  # it: the log is read while Orca runs, and nothing waits for Orca to end.
  # In English, whatever the session's language, for the readiness line.
  # Orca refuses to start while any other Orca of the same user runs on the
  # machine (it asks pgrep, with a command line up to Orca 48, a list from
  # Orca 51 on); this session has its own display and buses, so
  # Orcas of other sessions are no concern of it, and it is told there are none.
  # Orca runs under the interpreter its own first line names.
  orca=$(command -v orca)
  interprete=$(sed -n '1s/^#! *//p' "$orca")
  demarre_orca() {
    : >"$journal"
    LANG=C.UTF-8 LANGUAGE='' LC_ALL='' "$interprete" - "$orca" "$journal" >"$TMPDIR/orca.out" 2>&1 <<'ORCA' &
import builtins, runpy, subprocess, sys
orca, journal = sys.argv[1], sys.argv[2]
lance = subprocess.Popen
def lance_sans_autres_orca(commande, *args, **kwargs):
    texte = isinstance(commande, str)
    mots = commande.split() if texte else list(commande)
    if mots[:1] == ["pgrep"] and mots[-2:] == ["-x", "orca"]:
        commande = "true" if texte else ["true"]
    return lance(commande, *args, **kwargs)
subprocess.Popen = lance_sans_autres_orca
ouvre = builtins.open
def ouvre_ligne(fichier, mode="r", buffering=-1, *args, **kwargs):
    if fichier == journal and "w" in mode:
        buffering = 1
    return ouvre(fichier, mode, buffering, *args, **kwargs)
builtins.open = ouvre_ligne
sys.argv = ["orca", "--debug-file", journal]
runpy.run_path(orca, run_name="__main__")
ORCA
    orca_pid=$!
  }
  orca_pid=
  arrete_orca() {
    [[ -n "$orca_pid" ]] || return 0
    # Five seconds to end, then killed.
    if kill -TERM "$orca_pid" 2>/dev/null; then attend_fin "$orca_pid" 5 || true; fi
    wait "$orca_pid" 2>/dev/null || true
    orca_pid=
    # The Speech Dispatcher that Orca started for this session.
    local pid_sd="$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid"
    if [[ -s "$pid_sd" ]]; then kill "$(cat "$pid_sd")" 2>/dev/null || true; fi
  }
  trap arrete_orca EXIT

  # orca_tourne: Orca still runs; if not, says so with what it printed.
  orca_tourne() {
    kill -0 "$orca_pid" 2>/dev/null || { echo "orca-parole: Orca ended:" >&2; cat "$TMPDIR/orca.out" >&2; return 1; }
  }
  # attend_parole TEXT SECONDS: waits until Orca has said TEXT since line
  # $depuis of its log. Orca 51 drops the space before a colon in what it
  # speaks ("21/06/2024: Lever ..."); Orca 43 and 48 keep it. The texts are
  # compared without that space, here and in the verdict.
  depuis=0
  sans_espace_deux_points() { sed 's/ :/:/g'; }
  # a_dit TEXT: Orca has said TEXT since line $depuis.
  a_dit() {
    tail -n +"$((depuis + 1))" "$journal" | grep -F 'SPEECH OUTPUT:' | sans_espace_deux_points |
      grep -qF -- "${1// :/:}"
  }
  # shellcheck disable=SC2317,SC2329 # called through attend_que
  a_dit_ou_fini() { a_dit "$1" || ! kill -0 "$orca_pid" 2>/dev/null; }
  attend_parole() {
    if ! attend_que "$2" a_dit_ou_fini "$1"; then
      echo "orca-parole: Orca did not say \"$1\" within $2 s" >&2
      return 1
    fi
    a_dit "$1" || { orca_tourne; return 1; }
  }
  # attend_calme: waits until Orca has logged nothing for a second (at most 20 s),
  # so that all it says about a key is in before the next one.
  taille_calme=-1 calme=0
  # shellcheck disable=SC2317,SC2329 # called through attend_que
  calme_depuis_une_seconde() {
    local t
    t=$(stat -c %s "$journal")
    if ((t == taille_calme)); then calme=$((calme + 1)); else calme=0; fi
    taille_calme=$t
    ((calme >= 10))
  }
  attend_calme() {
    taille_calme=-1 calme=0
    attend_que 20 calme_depuis_une_seconde || true
  }
  lignes() { wc -l <"$journal"; }

  # dit_depuis LINE: what Orca said from line LINE of its log, for a failure.
  dit_depuis() {
    echo "orca-parole: what Orca said since it was on:" >&2
    tail -n +"$1" "$journal" | grep -F 'SPEECH OUTPUT:' | sed 's/^.*SPEECH OUTPUT: /  /' | tail -n 20 >&2 || true
  }
  # programme_au_premier_plan: asks for the program and waits for its window,
  # which then has the focus, as a window just opened or used has.
  programme_au_premier_plan() {
    : >"$TMPDIR/programme.demande"
    fenetre=$(xdotool search --sync --onlyvisible --name '^Solmarin$' | head -n1)
    xdotool windowfocus --sync "$fenetre"
  }
  # The start order. avant: Orca is on (it said so) before the program starts,
  # as when it runs from the session's start. pendant: Orca is turned on while
  # the program runs with the focus. relance: Orca on before, then ended and
  # started again while the program runs, as when it restarts.
  case $ordre in
    avant)
      demarre_orca
      attend_parole "Screen reader on" 60 || exit 1
      programme_au_premier_plan
      ;;
    pendant)
      programme_au_premier_plan
      demarre_orca
      ;;
    relance)
      demarre_orca
      attend_parole "Screen reader on" 60 || exit 1
      programme_au_premier_plan
      attend_parole "Solmarin" 30 || exit 1
      cp "$journal" "$TMPDIR/orca.premier"
      arrete_orca
      demarre_orca
      ;;
    *)
      echo "orca-parole: unknown start order $ordre" >&2
      exit 2
      ;;
  esac
  # Ready: Orca says it is on...
  attend_parole "Screen reader on" 60 || exit 1
  # ...and it follows the focus into the window: what it says from the line
  # where it said it was on counts. Orca 48 once said nothing of a first
  # focus for 30 s (in the gate, on Debian 13; its log was not kept), so the
  # focus is taken to the root window and given back every 5 s until it
  # speaks, within 30 s: a window that has the focus does not take it again.
  depuis=$(grep -n -F 'SPEECH OUTPUT:' "$journal" | grep -F -m1 'Screen reader on' | cut -d: -f1)
  racine=$(xdotool search --maxdepth 0 --name '')
  for ((essai = 1; ; essai++)); do
    xdotool windowfocus --sync "$fenetre"
    attend_parole "Solmarin" 5 2>/dev/null && break
    orca_tourne || exit 1
    if ((essai == 6)); then
      echo "orca-parole: Orca did not say \"Solmarin\" within 30 s of the window's focus" >&2
      dit_depuis "$depuis"
      exit 1
    fi
    xdotool windowfocus --sync "$racine"
  done
  attend_calme
  marques="$TMPDIR/marques"
  : >"$marques"
  # etape TITLE [--attend TEXT] XDOTOOL-ARGS...: notes where the log stands,
  # acts, waits for Orca to say TEXT (at most 20 s: the verdict comes
  # later) and then until Orca has finished speaking.
  etape() {
    local titre=$1 attendu=''
    shift
    if [[ "$1" == --attend ]]; then
      attendu=$2
      shift 2
    fi
    depuis=$(lignes)
    echo "$depuis $titre" >>"$marques"
    xdotool "$@"
    [[ -z "$attendu" ]] || attend_parole "$attendu" 20 2>/dev/null || true
    attend_calme
  }
  # The window's own coordinates, as the build wrote them ($DISPOSITION,
  # from session-accessible.sh): Calculer's middle, and the chart's noon row.
  # shellcheck source=/dev/null # written by the build
  . "$DISPOSITION"
  calculer=("$CALCULER_CLIC_X" "$CALCULER_CLIC_Y")
  midi=$((GRAPH_Y + LIGNE_MIDI))
  jour=$((GRAPH_X + TRACE_GAUCHE)) # the column of 1 January
  etape "focus in the latitude field" key --delay 100 Tab shift+Tab
  # 45.5 typed as .5, then 45 before it: never a whole number, so nothing is
  # calculated before the click, the program's first calculation.
  etape "typing 45.5 in edLat (no whole number on the way: no calculation)" \
    key --delay 80 period 5 Home 4 5
  etape "Tab, Tab to edDat, 21/06/2024" key --delay 100 Tab Tab ctrl+a type --delay 80 21/06/2024
  etape "click on Calculer, the first calculation" --attend "21/06/2024 : Lever " \
    mousemove --window "$fenetre" "${calculer[@]}" click 1
  etape "Shift+Tab x6 to edLat, 45 (a whole number: the slider follows)" --attend "21/06/2024 : Lever " \
    key --delay 150 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a type --delay 80 45
  etape "Tab, Tab to edDat" key --delay 150 Tab Tab
  etape "Enter in edDat" --attend "21/06/2024 : Lever " key Return
  etape "Tab x4 to Calculer" key --delay 150 Tab Tab Tab Tab
  etape "Enter on Calculer" --attend "21/06/2024 : Lever " key Return
  etape "Space on Calculer" --attend "21/06/2024 : Lever " key space
  etape "Tab to the slider" --attend "45.0" key Tab
  etape "Up on the slider" --attend "21/06/2024 : Lever " key Up
  etape "Tab to the chart" --attend "Année 2024" key Tab
  etape "Right on the chart" --attend "22/06/2024 : Lever " key Right
  etape "End on the chart" --attend "31/12/2024 : Lever " key End
  etape "PageUp on the chart" --attend "30/11/2024 : Lever " key Prior
  etape "ten Left in a row on the chart" --attend "20/11/2024 : Lever " \
    key --delay 0 Left Left Left Left Left Left Left Left Left Left
  etape "drag on the chart from day 150 to day 152" --attend "01/06/2024 : Lever " \
    mousemove --window "$fenetre" $((jour + 150)) "$midi" mousedown 1 \
    mousemove --window "$fenetre" $((jour + 151)) "$midi" \
    mousemove --window "$fenetre" $((jour + 152)) "$midi" mouseup 1
  # The drag wrote its day into edDat: Calculer now calculates that day.
  etape "click on Calculer after the drag" --attend "01/06/2024 : Lever " \
    mousemove --window "$fenetre" "${calculer[@]}" click 1
  etape "Tab to the slider again" --attend "45.5" key Tab
  # Every line is already written: Orca can be ended now, whatever it takes.
  cp "$journal" "$TMPDIR/orca.lu"
  arrete_orca
  [[ -n "${ORCA_LOG:-}" ]] && cp "$TMPDIR/orca.lu" "$ORCA_LOG"

  # Each spoken line goes under the last step that began before it.
  sortie="$TMPDIR/parole"
  awk 'NR == FNR { t[++n] = $1; sub(/^[^ ]+ /, ""); titre[n] = $0; next }
       /SPEECH OUTPUT: / {
         k = 0
         for (i = 1; i <= n; i++) if (t[i] < FNR) k = i
         if (k == 0) next
         ligne = $0
         sub(/^.*SPEECH OUTPUT: /, "", ligne)
         sub(/\{.*$/, "", ligne)
         dit[k] = dit[k] "  " ligne "\n"
       }
       END { for (i = 1; i <= n; i++) printf "--- %s\n%s", titre[i], (i in dit) ? dit[i] : "  (nothing)\n" }' \
    "$marques" "$TMPDIR/orca.lu" >"$sortie"
  cat "$sortie"
  [[ "$verifie" == oui ]] || exit 0

  # dit_apres STEP: what Orca said after STEP, without the spaces before colons.
  dit_apres() {
    awk -v e="--- $1" '/^--- / { dedans = ($0 == e); next } dedans' "$sortie" | sans_espace_deux_points
  }
  # parle STEP TEXT [COUNT]: TEXT was spoken after STEP, COUNT times if given.
  echecs=0
  parle() {
    local n
    n=$(dit_apres "$1" | grep -cF -- "${2// :/:}" || true)
    if { [[ -n "${3:-}" ]] && ((n != $3)); } || ((n == 0)); then
      echo "FAIL  after \"$1\" Orca said \"$2\" $n times" >&2
      echecs=$((echecs + 1))
    else
      echo "ok    after \"$1\" Orca said \"$2\""
    fi
  }
  # avant STEP FIRST THEN: after STEP, Orca said FIRST before it said THEN.
  avant() {
    local ordre_dit
    ordre_dit=$(dit_apres "$1" | awk -v a="${2// :/:}" -v b="${3// :/:}" '
      !pa && index($0, a) { pa = NR } !pb && index($0, b) { pb = NR }
      END { print (pa && pb && pa < pb) ? "oui" : "non" }')
    if [[ "$ordre_dit" == oui ]]; then
      echo "ok    after \"$1\" Orca said \"$2\" before \"$3\""
    else
      echo "FAIL  after \"$1\" Orca did not say \"$2\" before \"$3\"" >&2
      echecs=$((echecs + 1))
    fi
  }
  # Orca 43 speaks Qt 6.4's notification object as "notification TEXT", Orca 48
  # Qt 6.8's announcement as TEXT alone: the texts are matched without it.
  # The slider's value is "45.5" on both (Orca 43 reads it from the value and
  # its step, Orca 48 from the valuetext attribute).
  resultats="21/06/2024 : Lever 04:12:50, Zénith 12:01:26, Coucher 19:50:01, Durée du jour 15:37:10"
  resultats_45_5="21/06/2024 : Lever 04:10:49, Zénith 12:01:26, Coucher 19:52:03, Durée du jour 15:41:13"
  parle "click on Calculer, the first calculation" "$resultats_45_5"
  parle "Shift+Tab x6 to edLat, 45 (a whole number: the slider follows)" "$resultats"
  parle "Enter in edDat" "$resultats"
  parle "Enter on Calculer" "$resultats"
  parle "Space on Calculer" "$resultats"
  parle "Tab to the slider" "slider 45.0"
  parle "Up on the slider" "'45.5'"
  parle "Up on the slider" "$resultats_45_5"
  avant "Up on the slider" "'45.5'" "$resultats_45_5"
  parle "Tab to the chart" "Graphique jour et nuit"
  parle "Tab to the chart" "Année 2024 à la latitude 45,5° nord. Jour le plus long : 22/06/2024"
  parle "Right on the chart" "22/06/2024 : Lever "
  parle "ten Left in a row on the chart" " : Lever " 1
  parle "ten Left in a row on the chart" "20/11/2024 : Lever "
  parle "drag on the chart from day 150 to day 152" " : Lever " 1
  parle "drag on the chart from day 150 to day 152" "01/06/2024 : Lever "
  parle "click on Calculer after the drag" " : Lever " 1
  parle "click on Calculer after the drag" \
    "01/06/2024 : Lever 04:14:38, Zénith 11:57:30, Coucher 19:40:22, Durée du jour 15:25:43"
  parle "Tab to the slider again" "slider 45.5"
  ((echecs == 0))
  exit
fi

verifie=non
ordre=avant
while [[ "${1:-}" == --* ]]; do
  case $1 in
    --verifie) verifie=oui ;;
    --ordre) ordre=$2; shift ;;
    *) echo "usage: orca-parole.sh [--verifie] [--ordre avant|pendant|relance] [PROGRAM]" >&2; exit 2 ;;
  esac
  shift
done
# Without its tools the step is skipped (exit status 77), in one line.
for outil in orca speech-dispatcher Xvfb xdotool dbus-run-session dbus-send dbus-monitor /usr/libexec/at-spi-bus-launcher; do
  command -v "$outil" >/dev/null || { echo "orca-parole: skipped: $outil is missing (scripts/dev/deps.sh check)"; exit 77; }
done
PROGRAMME_SUR_DEMANDE=1 exec scripts/system/session-accessible.sh "${1:-build/solmarin}" "$0" --dans-la-session "$verifie" "$ordre"
