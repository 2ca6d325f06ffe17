#!/usr/bin/env bash
# The README's `make check FUZZ_SECONDS=10` as a newcomer runs it: a user with
# sudo, in a fresh clone, on a fresh Debian root of one suite (bookworm,
# trixie, testing...):
#   1. a copy of the suite's minbase root (debootstrap, with git and make;
#      RACINES/SUITE-minbase, shared with scripts/gate/test-racine.sh), with
#      the apt sources an installed Debian has, sudo, and a user "dev" who may
#      use it without a password, as on a desktop;
#   2. as dev, a clone of this checkout's HEAD, and `make deps-check`, the
#      first thing `make check` does, which installs the gate's tools through
#      sudo (with the network);
#   3. as dev, `make check FUZZ_SECONDS=10` in a network namespace of its own
#      with only the loopback: every display server and port it starts stays
#      its own, where an X server in a chroot otherwise meets the host's on
#      the abstract socket (@/tmp/.X11-unix/X0). Its steps that need root (the
#      release stages) and those a release cannot run (Wayland's fractional
#      scales before Qt 6.5, format and analysis without clang 14) skip and
#      say why; any failed step fails this test.
# Every mount is undone on exit. Needs root (debootstrap, chroot, mount,
# unshare); run by anyone else, it says so and exits 77.
#
#   scripts/gate/test-utilisateur.sh SUITE
#       RACINES defaults to /var/tmp/solmarin-racines; the suite's apt cache is
#       test-racine.sh's (RACINES/apt-archives/SUITE).
set -euo pipefail
cd "$(dirname "$0")/../.."

SUITE=${1:?usage: scripts/gate/test-utilisateur.sh SUITE}
nom=utilisateur-$SUITE
[[ $(id -u) -eq 0 ]] || { echo "$nom: skipped, needs root (debootstrap, chroot, mount, unshare)" >&2; exit 77; }

RACINES=${RACINES:-/var/tmp/solmarin-racines}
export CACHE_APT=${CACHE_APT:-$RACINES/apt-archives}/$SUITE
base="$RACINES/$SUITE-minbase"
racine="$RACINES/$SUITE-utilisateur"
# shellcheck source=scripts/gate/lib-racine.sh
. scripts/gate/lib-racine.sh

t0=$SECONDS
racine_minimale "$SUITE" "$base"
copie_racine "$SUITE" "$base" "$racine"
monte_racine "$racine"
journal="$RACINES/$SUITE-utilisateur.log"
if ! dans_racine "$racine" 'apt-get update -qq &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo &&
  useradd -m -s /bin/bash dev &&
  echo "dev ALL=(ALL) NOPASSWD:ALL" >/etc/sudoers.d/dev && chmod 440 /etc/sudoers.d/dev' >"$journal" 2>&1; then
  tail -n 30 "$journal" >&2
  echo "FAIL $nom: could not add sudo and a user to $racine" >&2
  exit 1
fi
git clone -q "$PWD" "$racine/home/dev/solmarin"
chroot "$racine" chown -R dev:dev /home/dev/solmarin

# comme_dev COMMAND: COMMAND as dev in the clone, in the environment a login gives.
comme_dev() {
  chroot "$racine" /usr/bin/env -i HOME=/home/dev USER=dev LOGNAME=dev LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/bin:/usr/bin:/bin /usr/sbin/runuser -u dev -- /bin/bash -c "cd ~/solmarin && $1"
}
if ! comme_dev 'make deps-check' >>"$journal" 2>&1; then
  tail -n 30 "$journal" >&2
  echo "FAIL $nom: make deps-check as a user, in $racine" >&2
  exit 1
fi
echo "ok   $nom: make deps-check as a user in $((SECONDS - t0)) s ($(installe_depuis "$base" "$racine") installed since the minbase, sudo included)"

t0=$SECONDS
export racine
export -f comme_dev
rc=0
unshare --net bash -c 'ip link set lo up && comme_dev "make check FUZZ_SECONDS=10"' >>"$journal" 2>&1 || rc=$?
resume=$(grep -E '^check: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped$' "$journal" | tail -n 1 || true)
if ((rc != 0)) || [[ ! "$resume" =~ \ 0\ failed ]]; then
  sed -n '/^=== summary/,$p' "$journal" >&2
  echo "FAIL $nom: make check FUZZ_SECONDS=10 as a user ended with status $rc (${resume:-no summary}); its log: $journal" >&2
  exit 1
fi
sed -n '/^=== summary/,/^total/p' "$journal" | grep '^skip' || true
echo "ok   $nom: make check FUZZ_SECONDS=10 as a user in $((SECONDS - t0)) s: $resume"
