# shellcheck shell=bash
# Minimal Debian roots for trying the program as on a fresh machine. Source it;
# on exit every file system mounted through it is unmounted. It defines:
#   racine_minimale SUITE DIR   makes DIR a minbase root of SUITE (debootstrap,
#                               with git and make) from deb.debian.org, unless
#                               DIR already holds one;
#   monte_racine DIR            mounts /proc, /sys and /dev in DIR,
#                               and a shared apt download cache;
#   dans_racine DIR COMMAND     runs the shell COMMAND in DIR as root, in a
#                               clean environment;
#   demonte_racines             unmounts everything mounted so far.

MIROIR=${MIROIR:-http://deb.debian.org/debian}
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

monte_racine() {
  local dir=$1 m
  mkdir -p "$CACHE_APT/partial"
  for m in proc sys dev var/cache/apt/archives; do
    mkdir -p "$dir/$m"
    case $m in
      proc) mount -t proc proc "$dir/proc" ;;
      sys) mount -t sysfs sysfs "$dir/sys" ;;
      dev) mount --bind /dev "$dir/dev" && mount --make-private "$dir/dev" ;;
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
