# shellcheck shell=bash
# Minimal Debian roots for trying the program as on a fresh machine. Source it;
# on exit every file system mounted through it is unmounted. It defines:
#   racine_minimale SUITE DIR   makes DIR a minbase root of SUITE (debootstrap,
#                               with git and make) from deb.debian.org, unless
#                               DIR already holds one;
#   copie_racine SUITE BASE DIR makes DIR a fresh copy of the root BASE, with
#                               the apt sources an installed Debian has and
#                               the apt settings SUITE needs on this machine;
#   installe_depuis BASE DIR    prints what was installed in DIR since it was
#                               a copy of BASE: "N packages, M MB";
#   monte_racine DIR            mounts /proc, /sys, /dev and /dev/shm in DIR,
#                               and a shared apt download cache;
#   dans_racine DIR COMMAND     runs the shell COMMAND in DIR as root, in a
#                               clean environment;
#   demonte_racines             unmounts everything mounted so far.

MIROIR=${MIROIR:-http://deb.debian.org/debian}
MIROIR_SECURITE=${MIROIR_SECURITE:-http://deb.debian.org/debian-security}
# Packages downloaded once serve every root made on this machine.
CACHE_APT=${CACHE_APT:-/var/tmp/solmarin-racines/apt-archives}
montages=()

racine_minimale() {
  local suite=$1 dir=$2
  [[ -x "$dir/usr/bin/git" && -x "$dir/usr/bin/make" ]] && return 0
  rm -rf "$dir.partiel"
  mkdir -p "$(dirname "$dir")"
  debootstrap --variant=minbase --include=git,make "$suite" "$dir.partiel" "$MIROIR" \
    >"$dir.debootstrap.log" 2>&1 || {
    tail -n 20 "$dir.debootstrap.log" >&2
    return 1
  }
  mv "$dir.partiel" "$dir"
}

copie_racine() {
  local suite=$1 base=$2 dir=$3
  rm -rf "$dir"
  cp -a "$base" "$dir" || return 1
  # debootstrap names the suite alone; Debian's installer adds its updates and
  # security suites, and a user's apt installs from all three (Debian 12's
  # newest clang, for one, is in bookworm-security).
  cat >"$dir/etc/apt/sources.list" <<FIN
deb $MIROIR $suite main
deb $MIROIR $suite-updates main
deb $MIROIR_SECURITE $suite-security main
FIN
  if [[ "$suite" == testing ]]; then
    # The mirror may serve a dated snapshot of testing, whose Release file has
    # expired; a user's testing is current and never needs this.
    echo 'Acquire::Check-Valid-Until "false";' >"$dir/etc/apt/apt.conf.d/99solmarin-instantane"
  fi
}

# paquets DIR: "package:arch installed-size-in-KiB" for each package installed in DIR.
paquets() {
  dpkg-query --admindir="$1/var/lib/dpkg" -W -f='${db:Status-Abbrev} ${Package}:${Architecture} ${Installed-Size}\n' |
    awk '$1 == "ii" { print $2, $3 + 0 }'
}

installe_depuis() {
  awk 'NR == FNR { avant[$1] = 1; next } !($1 in avant) { n++; ko += $2 }
    END { printf "%d packages, %d MB\n", n, ko / 1024 + 0.5 }' <(paquets "$1") <(paquets "$2")
}

monte_racine() {
  local dir=$1 m
  mkdir -p "$CACHE_APT/partial"
  # /dev's bind mount leaves out the host's /dev/shm: the root would see
  # devtmpfs's bare directory, which only root may write, and shared memory
  # (sway's buffers and keymaps) would fail for any other user.
  for m in proc sys dev dev/shm var/cache/apt/archives; do
    mkdir -p "$dir/$m"
    case $m in
      proc) mount -t proc proc "$dir/proc" ;;
      sys) mount -t sysfs sysfs "$dir/sys" ;;
      dev) mount --bind /dev "$dir/dev" && mount --make-private "$dir/dev" ;;
      dev/shm) mount -t tmpfs -o mode=1777,nosuid,nodev shm "$dir/dev/shm" ;;
      var/cache/apt/archives) mount --bind "$CACHE_APT" "$dir/$m" ;;
    esac || return 1
    montages+=("$dir/$m")
  done
}

# shellcheck disable=SC2317 # called by the trap
demonte_racines() {
  local i
  for ((i = ${#montages[@]} - 1; i >= 0; i--)); do
    umount "${montages[i]}" 2>/dev/null || umount -l "${montages[i]}" 2>/dev/null || true
  done
  montages=()
}
trap demonte_racines EXIT

dans_racine() {
  local dir=$1
  shift
  chroot "$dir" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    CMAKE_BUILD_PARALLEL_LEVEL="${JOBS:-2}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${DISPLAY:+DISPLAY="$DISPLAY"} /bin/bash -c "$*"
}
