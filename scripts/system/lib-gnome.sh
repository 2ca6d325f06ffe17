# shellcheck shell=bash
# shellcheck disable=SC2154 # tmp is the caller's
# gnome-shell headless on Wayland for the system tests, inside the private
# session bus that lib-session.sh's dans_une_session_dbus makes (source
# lib-session.sh first, and set tmp, a scratch directory, before calling
# prepare_gnome or demarre_gnome). It defines:
#   saute_sans_gnome NAME PROGRAM [TOOL...]  ends the script NAME with status
#                           2 when PROGRAM is not built, and with status 77
#                           and one line when gnome-shell, PipeWire,
#                           ImageMagick, D-Bus's tools, the AT-SPI bus, Python
#                           3 with pyatspi or a TOOL is missing, or when
#                           PROGRAM's Qt cannot follow a fractional scale on
#                           Wayland;
#   prepare_gnome NAME      what gnome-shell needs around it: a private system
#                           bus that answers that logind, the accounts and the
#                           network do not run (its pid in bus_pid, its
#                           address exported); the settings it reads from a
#                           key file, not dconf (fractional scales, which
#                           mutter 48 keeps behind an experimental feature,
#                           on by default from mutter 50; no animations;
#                           no key repeat, since each key of the remote desktop
#                           is a D-Bus call of its own, and a late release
#                           would repeat it); PipeWire for the screen-cast
#                           stream that the remote desktop needs (its pid in
#                           pw_pid). Fails with one line naming the test NAME
#                           if one of them does not start;
#   demarre_gnome SIZE LOG  gnome-shell headless with one virtual monitor of
#                           SIZE (1920x1080), its output in LOG, its pid in
#                           serveur_pid; waits until its remote desktop,
#                           its screenshots and its Wayland socket are there.
#                           Fails, showing the log's end, if it ends first or
#                           is not ready within 60 seconds.
# The caller stops them with lib-session.sh's arrete serveur_pid pw_pid bus_pid.

bus_pid=
pw_pid=

saute_sans_gnome() {
  local nom=$1 programme=$2
  shift 2
  exige "$nom" "$programme"
  saute_sans "$nom" gnome-shell pipewire convert dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher \
    python3 "$@"
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skip $nom: python3-pyatspi is not installed"; exit 77; }
  saute_sans_echelle_wayland "$nom" "$programme"
}

prepare_gnome() {
  local nom=$1
  dbus-daemon --config-file=/usr/share/dbus-1/session.conf --nofork --print-address=3 3>"$tmp/bus-systeme" \
    2>/dev/null &
  bus_pid=$!
  if ! attend_que 10 pret_ou_fini "$bus_pid" test -s "$tmp/bus-systeme" || [[ ! -s "$tmp/bus-systeme" ]]; then
    echo "$nom: the private system bus did not start" >&2
    return 1
  fi
  DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$tmp/bus-systeme")
  export DBUS_SYSTEM_BUS_ADDRESS

  export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$HOME/.config"
  mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
  printf '%s\n' "[org/gnome/mutter]" "experimental-features=['scale-monitor-framebuffer']" \
    "[org/gnome/desktop/interface]" "enable-animations=false" \
    "[org/gnome/desktop/peripherals/keyboard]" "repeat=false" \
    >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"

  pipewire >"$tmp/pipewire.log" 2>&1 &
  pw_pid=$!
  if ! attend_que 10 pret_ou_fini "$pw_pid" test -S "$XDG_RUNTIME_DIR/pipewire-0" ||
    [[ ! -S "$XDG_RUNTIME_DIR/pipewire-0" ]]; then
    cat "$tmp/pipewire.log" >&2
    echo "$nom: PipeWire did not start" >&2
    return 1
  fi
}

# shellcheck disable=SC2317 # called through attend_que
gnome_pret() {
  nom_present org.gnome.Mutter.RemoteDesktop && nom_present org.gnome.Shell.Screenshot &&
    [[ -S "$XDG_RUNTIME_DIR/wayland-0" ]]
}

demarre_gnome() {
  env -u DISPLAY -u WAYLAND_DISPLAY gnome-shell --headless --wayland --no-x11 --virtual-monitor "$1" \
    >"$2" 2>&1 &
  serveur_pid=$!
  if ! attend_que 60 pret_ou_fini "$serveur_pid" gnome_pret || ! gnome_pret; then
    tail -n 30 "$2" >&2
    return 1
  fi
}
