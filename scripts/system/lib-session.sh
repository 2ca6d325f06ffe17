# shellcheck shell=bash
# The shell helpers of the scripts that still drive a window themselves (the
# release roots' stage, the README's screenshot): the program on a private
# Xvfb display. Source it after setting TITRE (the window's title) and tmp (a
# scratch directory); on exit it kills the program whose pid is in prog_pid and
# the display server, and removes tmp. It defines:
#   demarre_xvfb SCREEN [ARG...]  starts Xvfb with one screen (e.g. 1024x768x24)
#                           and any further Xvfb arguments, exports DISPLAY;
#                           its pid is serveur_pid, which the clean-up stops;
#   fenetre_visible         id of the viewable top-level window titled $TITRE;
#   geometrie_fenetre ID    sets wx, wy (the window's place on the root
#                           window) and ww, wh (its size), in device pixels;
#   attend_fenetre PID LOG  waits until that window is mapped and prints its
#                           id, or fails if PID ends or ATTENTE_FENETRE passes;
#   attend_que SECONDS CMD...  runs CMD every PAS_ATTENTE seconds (0.1 by
#                           default) until it succeeds; fails once SECONDS
#                           (a fraction too) have passed (a readiness wait);
#   charge_disposition PROGRAM  sets the window's places in points (GRAPH_X,
#                           EDLAT_CLIC_X, LIGNE_MIDI, FENETRE_LARGEUR...) from
#                           the disposition.env that the build writes beside
#                           PROGRAM ($DISPOSITION if set); fails if it is missing.

ATTENTE_FENETRE=${ATTENTE_FENETRE:-30} # seconds for the window to appear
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

charge_disposition() {
  local fichier=${DISPOSITION:-$(dirname "$1")/disposition.env}
  if [[ ! -r "$fichier" ]]; then
    echo "$fichier is missing: build the program first (make build)" >&2
    return 2
  fi
  # shellcheck source=/dev/null # written by the build
  . "$fichier"
}
