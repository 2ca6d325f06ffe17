#!/usr/bin/env bash
# The palette tests on a real X server under GTK's dark Adwaita theme, through
# Qt's gtk3 platform theme: every text, the arrow and the message box must keep
# a contrast of 4.5:1, measured on rendered pixels (tests/test_palette.cpp).
#
#   scripts/system/test-palette-gtk.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."

BUILD=${1:-build}
TEST="$BUILD/tests/test_app_palette"
[[ -x "$TEST" ]] || { echo "test-palette-gtk: $TEST is missing; build it first" >&2; exit 2; }
[[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ]] ||
  compgen -G '/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so' >/dev/null ||
  { echo "test-palette-gtk: Qt's gtk3 platform theme is not installed" >&2; exit 2; }

tmp=$(mktemp -d)
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh
demarre_xvfb 1280x1024x24 || exit 1
mkdir -m 700 "$tmp/run"

QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark SOLMARIN_PALETTE=sombre \
  XDG_RUNTIME_DIR="$tmp/run" "$TEST" --gtest_brief=1
