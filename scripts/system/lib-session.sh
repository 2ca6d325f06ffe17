# shellcheck shell=bash
# The one library of the system tests: the program on a private Xvfb display,
# and the session's accessibility bus. Source it after setting TITRE (the
# window's title) and tmp (a scratch directory); on exit it kills the program
# whose pid is in prog_pid and the display server, and removes tmp. Sourced with no
# tmp (inside a private session bus, say), it only defines the functions. It
# defines:
#   demarre_xvfb SCREEN [ARG...]  starts Xvfb with one screen (e.g. 1024x768x24)
#                           and any further Xvfb arguments, exports DISPLAY;
#                           its pid is serveur_pid, which the clean-up stops
#                           (a script that starts another display server,
#                           a Wayland compositor, puts that one's pid there);
#   fenetre_visible         id of the viewable top-level window titled $TITRE;
#   geometrie_fenetre ID    sets wx, wy (the window's place on the root
#                           window) and ww, wh (its size), in device pixels;
#   attend_fenetre PID LOG  waits until that window is mapped and prints its
#                           id, or fails if PID ends or ATTENTE_FENETRE passes;
#   attend_que SECONDS CMD...  runs CMD every PAS_ATTENTE seconds (0.1 by
#                           default) until it succeeds; fails once SECONDS
#                           (a fraction too) have passed (a readiness wait);
#   attend_fin PID [SECONDS]  waits for PID to end, at most SECONDS
#                           (ATTENTE_FIN by default: a bound against hanging,
#                           never a measure of speed), and returns its status;
#   termine PID SECONDS     sends PID SIGTERM, as a session's end does, and
#                           waits for it as attend_fin does; clears prog_pid;
#   dans_une_session_dbus ARG...  runs this script again, as "$0"
#                           --dans-la-session ARG..., inside a private session
#                           bus (dbus-run-session) with its own
#                           XDG_RUNTIME_DIR, HOME and TMPDIR under tmp; the
#                           daemons' notes, and the loss of the X server that
#                           they report once the session ends, are filtered
#                           out of its output. Returns its status;
#   bus_accessible          inside a private session bus (dbus-run-session),
#                           starts its accessibility bus: asking for its
#                           address starts at-spi-bus-launcher by D-Bus
#                           activation, which starts the registry; both end
#                           with the session. Fails if the bus does not answer
#                           within 10 seconds.
#   exige NAME PROGRAM [TOOL...]  ends the script NAME with status 2 and one
#                           line when PROGRAM is not built or a TOOL is missing;
#   saute_sans NAME TOOL...  ends the script NAME with status 77 (skipped)
#                           and one line when a TOOL is missing;
#   saute_sans_echelle_wayland NAME PROGRAM  the same when PROGRAM's Qt cannot
#                           follow a fractional scale on Wayland (before 6.5)
#                           or has no Wayland plugin;
#   charge_disposition PROGRAM  sets the window's places in points (GRAPH_X,
#                           EDLAT_CLIC_X, LIGNE_MIDI, FENETRE_LARGEUR...) from
#                           the disposition.env that the build writes beside
#                           PROGRAM ($DISPOSITION if set); fails if it is missing.

ATTENTE_FENETRE=${ATTENTE_FENETRE:-30} # seconds for the window to appear
ATTENTE_FIN=${ATTENTE_FIN:-60}         # seconds for the program to end: only against a hang
serveur_pid= # the display server, stopped on exit
prog_pid=${prog_pid:-}

# shellcheck disable=SC2317 # called by the trap
nettoie_x11() {
  if [[ -n "$prog_pid" ]]; then kill -KILL "$prog_pid" 2>/dev/null || true; fi
  if [[ -n "$serveur_pid" ]]; then
    kill "$serveur_pid" 2>/dev/null || true
    wait "$serveur_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
[[ -z "${tmp:-}" ]] || trap nettoie_x11 EXIT

demarre_xvfb() {
  local ecran=$1
  shift
  # Xvfb picks a free display itself and writes its number to fd 3 once it is
  # ready, so this never collides with another server on the machine.
  Xvfb -displayfd 3 -screen 0 "$ecran" "$@" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  serveur_pid=$!
  if ! attend_que 10 pret_ou_fini "$serveur_pid" test -s "$tmp/display"; then
    echo "Xvfb did not start" >&2
    cat "$tmp/xvfb.log" >&2
    return 1
  fi
  [[ -s "$tmp/display" ]] || { cat "$tmp/xvfb.log" >&2; return 1; }
  DISPLAY=":$(head -n1 "$tmp/display")"
  export DISPLAY
}

attend_que() {
  local limite
  limite=$((${EPOCHREALTIME/./} + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000000 }')))
  shift
  until "$@"; do
    ((${EPOCHREALTIME/./} <= limite)) || return 1
    sleep "${PAS_ATTENTE:-0.1}"
  done
}

# pret_ou_fini PID CMD...: CMD succeeds, or PID has ended (the caller then
# checks which); for attend_que, so a server that dies is not waited for.
pret_ou_fini() {
  local pid=$1
  shift
  "$@" || ! kill -0 "$pid" 2>/dev/null
}

fenetre_visible() {
  local id
  for id in $(xwininfo -root -tree | awk -v t="\"$TITRE\":" '$2 == t { print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return
    fi
  done
}

# shellcheck disable=SC2034 # wx, wy, ww and wh are for the caller
geometrie_fenetre() {
  local infos
  infos=$(xwininfo -id "$1")
  wx=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$infos")
  wy=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$infos")
  ww=$(awk '/Width:/ { print $NF }' <<<"$infos")
  wh=$(awk '/Height:/ { print $NF }' <<<"$infos")
}

# fenetre_trouvee: the window is mapped (its id in $id), for attend_que.
# shellcheck disable=SC2317 # called through attend_que
fenetre_trouvee() {
  id=$(fenetre_visible)
  [[ -n "$id" ]]
}

attend_fenetre() {
  local pid=$1 journal=$2
  local id=''
  attend_que "$ATTENTE_FENETRE" pret_ou_fini "$pid" fenetre_trouvee || true # judged below
  if [[ -n "$id" ]]; then
    echo "$id"
    return 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended before its window was mapped" >&2
  else
    echo "no window \"$TITRE\" mapped within ${ATTENTE_FENETRE} s" >&2
  fi
  cat "$journal" >&2
  return 1
}

# fini PID: PID has ended.
# shellcheck disable=SC2317 # called through attend_que
fini() { ! kill -0 "$1" 2>/dev/null; }

# arrete VAR...: ends the process whose pid each variable VAR holds, in that
# order, and empties VAR (for a trap on exit; an empty VAR is passed over).
# shellcheck disable=SC2317 # called by the callers' traps
arrete() {
  local nom
  for nom; do
    [[ -n "${!nom:-}" ]] || continue
    kill "${!nom}" 2>/dev/null || true
    wait "${!nom}" 2>/dev/null || true
    printf -v "$nom" ''
  done
}

# attend_fin PID [SECONDS]: waits for PID to end; its exit status, or 124
# after SECONDS (PID is then killed).
attend_fin() {
  local pid=$1
  if ! PAS_ATTENTE=0.02 attend_que "${2:-$ATTENTE_FIN}" fini "$pid"; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 124
  fi
  local statut=0
  wait "$pid" || statut=$?
  return $statut
}

termine() {
  kill -TERM "$1" 2>/dev/null || true
  [[ "$1" != "$prog_pid" ]] || prog_pid=
  attend_fin "$1" "${2:-$ATTENTE_FIN}"
}

bus_repond() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1
}

# nom_present NAME: NAME is owned on the session bus.
nom_present() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

bus_accessible() {
  attend_que 10 bus_repond
}

dans_une_session_dbus() {
  mkdir -m 700 "$tmp/run" "$tmp/home"
  XDG_RUNTIME_DIR="$tmp/run" TMPDIR="$tmp" HOME="$tmp/home" \
    dbus-run-session -- "$0" --dans-la-session "$@" \
    > >(grep --line-buffered -v 'SpiRegistry daemon is running') \
    2> >(grep --line-buffered -v -e 'Failed to set fd limit' -e '^dbus-daemon\[' \
      -e 'SpiRegistry daemon is running' -e '^X connection to .* broken' \
      -e '^XIO: *fatal IO error' -e '^ *after [0-9]* requests' >&2)
}

charge_disposition() {
  local fichier=${DISPOSITION:-$(dirname "$1")/disposition.env}
  if [[ ! -r "$fichier" ]]; then
    echo "$fichier is missing: build the program first (make build)" >&2
    return 2
  fi
  # shellcheck source=/dev/null # written by the build
  . "$fichier"
}

exige() {
  local nom=$1 programme=$2 outil
  shift 2
  [[ -x "$programme" ]] || { echo "$nom: $programme is missing; build it first" >&2; exit 2; }
  for outil; do
    command -v "$outil" >/dev/null || { echo "$nom: $outil is missing (scripts/dev/deps.sh)" >&2; exit 2; }
  done
}

saute_sans() {
  local nom=$1 outil
  shift
  for outil; do
    command -v "$outil" >/dev/null || { echo "skip $nom: $outil is not installed"; exit 77; }
  done
}

saute_sans_echelle_wayland() {
  local nom=$1 coeur version
  coeur=$(ldd "$2" | awk '/libQt6Core\.so/ { print $3; exit }')
  version=$(readlink -f "$coeur" | sed -n 's/.*libQt6Core\.so\.\([0-9]*\.[0-9]*\).*/\1/p')
  if [[ -z "$version" ]] || ! awk -v v="$version" 'BEGIN { split(v, p, "."); exit !(p[1] > 6 || (p[1] == 6 && p[2] >= 5)) }'; then
    echo "skip $nom: Qt ${version:-of unknown version} has no fractional scaling on Wayland (6.5 or later)"
    exit 77
  fi
  compgen -G "$(dirname "$coeur")/qt6/plugins/platforms/libqwayland*.so" >/dev/null ||
    { echo "skip $nom: Qt's Wayland plugin (qt6-wayland) is not installed"; exit 77; }
}
