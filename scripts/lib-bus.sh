# shellcheck shell=bash
# Shared by the scripts that read the program over AT-SPI from inside a
# private session bus (dbus-run-session). It defines:
#   bus_accessible   starts the session's accessibility bus: asking for its
#                    address starts at-spi-bus-launcher by D-Bus activation,
#                    which starts the registry; both end with the session.
#                    Fails if the bus does not answer within 10 seconds.

bus_accessible() {
  local i
  for ((i = 0; i < 100; i++)); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
