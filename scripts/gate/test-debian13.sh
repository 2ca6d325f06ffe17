#!/usr/bin/env bash
# The README's commands on a fresh Debian 13 ("trixie"), and its package as a
# user installs it:
#   1. a minbase root made with debootstrap from deb.debian.org, with git and
#      make only (made once, then reused: RACINES/trixie-minbase);
#   2. in a copy of it (RACINES/trixie-build, kept, so later runs install
#      nothing new), the checkout at HEAD (git archive) runs `make test`, with
#      warnings as errors as in the rest of the gate, and `make package`;
#   3. a second fresh copy of the minbase root installs that .deb with apt,
#      without recommends, so its dependencies alone must bring Qt, the X11
#      platform plugin and the fonts; the program there starts on a private
#      Xvfb display of this machine, reports the fit of its texts
#      (QT_LOGGING_RULES=solmarin.textes.info=true) with no text cut and the
#      face it asks for (Liberation Sans), and maps its window
#      (RACINES/trixie-ecran.png is the picture of it);
#   4. with Qt's GTK theme added there, the desktop's theme switched between
#      Adwaita and Adwaita-dark over XSETTINGS while the program runs, each
#      way: the hints and the arrow must stay readable on the new face.
# Every mount is undone on exit. Needs root (debootstrap, chroot, mount).
#
#   scripts/gate/test-debian13.sh          RACINES defaults to /var/tmp/solmarin-racines
set -euo pipefail
cd "$(dirname "$0")/../.."

[[ $(id -u) -eq 0 ]] || { echo "test-debian13: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
for outil in debootstrap chroot git Xvfb xwininfo import xsettingsd python3; do
  command -v "$outil" >/dev/null || { echo "test-debian13: $outil is missing (scripts/dev/deps.sh check)" >&2; exit 2; }
done
RACINES=${RACINES:-/var/tmp/solmarin-racines}
SUITE=trixie
base="$RACINES/$SUITE-minbase"
construction="$RACINES/$SUITE-build"
installation="$RACINES/$SUITE-installation"

tmp=$(mktemp -d)
export TITRE=Solmarin
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh
# shellcheck source=scripts/gate/lib-racine.sh
. scripts/gate/lib-racine.sh
trap 'demonte_racines; nettoie_x11' EXIT

t0=$SECONDS
echo "debian13: minbase root $base"
racine_minimale "$SUITE" "$base"
[[ -d "$construction" ]] || cp -a "$base" "$construction"
echo "debian13: ready in $((SECONDS - t0)) s"

monte_racine "$construction"
rm -rf "$construction/root/solmarin"
mkdir -p "$construction/root/solmarin"
git archive HEAD | tar -x -C "$construction/root/solmarin"
t0=$SECONDS
# With warnings as errors, as the gate builds on Debian 12 (GCC 14 and Qt 6.8 here).
if ! dans_racine "$construction" 'cd /root/solmarin && make test CMAKE_ARGS=-DSOLMARIN_WERROR=ON &&
  make package' \
  >"$tmp/construction.log" 2>&1; then
  tail -n 60 "$tmp/construction.log" >&2
  echo "FAIL debian13: make test or make package in $construction" >&2
  exit 1
fi
grep -E '^[0-9]+% tests passed' "$tmp/construction.log" || true
debs=("$construction"/root/solmarin/build/solmarin_*.deb)
[[ -f "${debs[0]}" ]] || { echo "FAIL debian13: no .deb made" >&2; exit 1; }
echo "ok   debian13: make test and make package in $((SECONDS - t0)) s: ${debs[0]##*/}"

t0=$SECONDS
rm -rf "$installation"
cp -a "$base" "$installation"
monte_racine "$installation"
cp "${debs[0]}" "$installation/tmp/solmarin.deb"
if ! dans_racine "$installation" 'apt-get update -qq &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/solmarin.deb' \
  >"$tmp/installation.log" 2>&1; then
  tail -n 30 "$tmp/installation.log" >&2
  echo "FAIL debian13: apt could not install the package on a fresh root" >&2
  exit 1
fi
echo "ok   debian13: installed with apt on a fresh root in $((SECONDS - t0)) s"

# The program in the installed root, on an X server of this machine: the
# server's socket folder is shared with the root.
demarre_xvfb 1024x768x24 || exit 1
mkdir -p "$installation/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$installation/tmp/.X11-unix"
montages+=("$installation/tmp/.X11-unix")
chroot "$installation" /usr/bin/env -i HOME=/root LANG=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
  QT_LOGGING_RULES=solmarin.textes.info=true /usr/bin/solmarin >"$tmp/programme.log" 2>&1 &
prog_pid=$!
fenetre=$(attend_fenetre "$prog_pid" "$tmp/programme.log") || exit 1
import -window "$fenetre" "$RACINES/$SUITE-ecran.png"
rapport=$(grep -m1 'textes en ' "$tmp/programme.log" || true)
echo "debian13: ${rapport:-no fit report}"
kill "$prog_pid" 2>/dev/null || true
wait "$prog_pid" 2>/dev/null || true
prog_pid=
if [[ "$rapport" =~ \ textes\ en\ Liberation\ Sans\ [0-9]+\ px,\ 0\ coupés$ ]]; then
  echo "ok   debian13: window mapped, every text whole in Liberation Sans ($RACINES/$SUITE-ecran.png)"
else
  cat "$tmp/programme.log" >&2
  echo "FAIL debian13: a text is cut, or the face is not Liberation Sans" >&2
  exit 1
fi

# The desktop switching between light and dark while the program runs: Qt 6.8's
# GTK theme follows XSETTINGS' Net/ThemeName, served here by xsettingsd. After
# the switch, each way, the hints and the arrow must read at 4.5:1 at least on
# the window's new face, as they do when the program starts under that theme.
t0=$SECONDS
if ! dans_racine "$installation" 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
  --no-install-recommends qt6-gtk-platformtheme gnome-themes-extra' >"$tmp/theme.log" 2>&1; then
  tail -n 30 "$tmp/theme.log" >&2
  echo "FAIL debian13: could not install Qt's GTK theme in $installation" >&2
  exit 1
fi
xs_pid=
trap 'if [[ -n "$xs_pid" ]]; then kill "$xs_pid" 2>/dev/null || true; fi; demonte_racines; nettoie_x11' EXIT
# face WINDOW: the window's face colour, read where nothing is drawn on it.
face() {
  import -window "$1" -crop 1x1+5+5 +repage -depth 8 txt:- 2>/dev/null | awk 'NR == 2 { print $3 }'
}
# capture WINDOW FILE: a screenshot as 8-bit PPM.
capture() {
  import -window "$1" -depth 8 "ppm:$2"
}
# stable WINDOW FILE: a screenshot once two readings 0.2 s apart agree (the
# window has painted what it adapted); five seconds at most.
stable() {
  local i
  capture "$1" "$2"
  for ((i = 0; i < 25; i++)); do
    sleep 0.2
    capture "$1" "$tmp/suivante.ppm"
    cmp -s "$2" "$tmp/suivante.ppm" && return 0
    mv "$tmp/suivante.ppm" "$2"
  done
}
# lisible PPM WHEN: the hints and the arrow against the face, in a screenshot.
lisible() {
  local zone nom mesure statut=0
  for zone in "(xx.xx°):59 30 40 16" "(jj/mm/aaaa):46 62 69 16" "arrow:16 25 32 26"; do
    nom=${zone%%:*}
    # shellcheck disable=SC2086 # the zone's four numbers
    if mesure=$(python3 scripts/system/pixels-ecran.py contraste "$1" ${zone#*:} 4.5); then
      echo "ok   debian13: $2, $nom reads at $mesure"
    else
      echo "FAIL debian13: $2, $nom reads at $mesure, under 4.5" >&2
      statut=1
    fi
  done
  return $statut
}
theme_echec=0
for depart in Adwaita Adwaita-dark; do
  arrivee=Adwaita-dark
  [[ $depart == Adwaita ]] || arrivee=Adwaita
  printf 'Net/ThemeName "%s"\n' "$depart" >"$tmp/xsettingsd.conf"
  xsettingsd -c "$tmp/xsettingsd.conf" >"$tmp/xsettingsd.log" 2>&1 &
  xs_pid=$!
  chroot "$installation" /usr/bin/env -i HOME=/root LANG=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    QT_QPA_PLATFORMTHEME=gtk3 /usr/bin/solmarin >"$tmp/programme.log" 2>&1 &
  prog_pid=$!
  fenetre=$(attend_fenetre "$prog_pid" "$tmp/programme.log") || exit 1
  avant=$(face "$fenetre")
  stable "$fenetre" "$tmp/un.ppm"
  lisible "$tmp/un.ppm" "started under $depart (face $avant)" || theme_echec=1
  printf 'Net/ThemeName "%s"\n' "$arrivee" >"$tmp/xsettingsd.conf"
  kill -HUP "$xs_pid"
  # The switch is done when the face has changed; ten seconds at most.
  apres=$avant
  for ((i = 0; i < 100; i++)); do
    [[ "$apres" == "$avant" ]] || break
    sleep 0.1
    apres=$(face "$fenetre")
  done
  if [[ "$apres" == "$avant" ]]; then
    echo "FAIL debian13: the window kept its face $avant after the switch to $arrivee" >&2
    theme_echec=1
  else
    # The hints and the arrow are adapted after the face.
    stable "$fenetre" "$tmp/un.ppm"
    lisible "$tmp/un.ppm" "switched from $depart to $arrivee while running (face $apres)" || theme_echec=1
  fi
  kill "$prog_pid" 2>/dev/null || true
  wait "$prog_pid" 2>/dev/null || true
  prog_pid=
  kill "$xs_pid" 2>/dev/null || true
  wait "$xs_pid" 2>/dev/null || true
  xs_pid=
done
((theme_echec == 0)) || exit 1
echo "ok   debian13: light and dark switched while running, in $((SECONDS - t0)) s"
