#!/usr/bin/env bash
# Qt's own texts in French and the chart's copies on X, read over AT-SPI and
# back from the clipboard with xclip (scripts/system/presse-papiers.py), with
# the program under an English locale: the French is the program's own choice.
#
#   scripts/system/test-presse-papiers-x11.sh [PROGRAM]     PROGRAM defaults to build/solmarin
#
# SOLMARIN_CAPTURES=DIR keeps the screenshots of the menus and the message box there.
set -euo pipefail
cd "$(dirname "$0")/../.."

PROGRAMME=${1:-build/solmarin}
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # exige
exige test-presse-papiers-x11 "$PROGRAMME" xclip import compare identify qtpaths6
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "test-presse-papiers-x11: python3-pyatspi is missing (scripts/dev/deps.sh)" >&2; exit 2; }
[[ -f "$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)/qtbase_fr.qm" ]] ||
  { echo "test-presse-papiers-x11: Qt's French translation is missing (qt6-translations-l10n, scripts/dev/deps.sh)" >&2; exit 2; }
[[ -z "${SOLMARIN_CAPTURES:-}" ]] || SOLMARIN_CAPTURES=$(realpath -m "$SOLMARIN_CAPTURES")
export SOLMARIN_CAPTURES
export LANG=en_US.UTF-8 LANGUAGE=en LC_ALL=
exec scripts/system/session-accessible.sh "$PROGRAMME" /usr/bin/python3 scripts/system/presse-papiers.py "$(realpath "$PROGRAMME")"
