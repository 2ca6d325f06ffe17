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
#      (RACINES/trixie-ecran.png is the picture of it).
# Every mount is undone on exit. Needs root (debootstrap, chroot, mount).
#
#   scripts/gate/test-debian13.sh          RACINES defaults to /var/tmp/solmarin-racines
set -euo pipefail
cd "$(dirname "$0")/../.."

[[ $(id -u) -eq 0 ]] || { echo "test-debian13: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
for outil in debootstrap chroot git Xvfb xwininfo import; do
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
