#!/usr/bin/env bash
# The program as assistive technology sees it, checked with pyatspi while it
# is driven with the keyboard alone (scripts/system/accessibilite.py): names and
# roles, the slider's value in degrees, the chart's description before and
# after a plot, the results spoken after Enter, a slider step and a chart key,
# the tab chain and the focus after an error message.
#
#   scripts/system/test-accessibilite.sh [PROGRAM]     PROGRAM defaults to build/solmarin
set -euo pipefail
cd "$(dirname "$0")/../.."

/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "test-accessibilite: python3-pyatspi is missing (scripts/dev/deps.sh)" >&2; exit 2; }
exec scripts/system/session-accessible.sh "${1:-build/solmarin}" /usr/bin/python3 scripts/system/accessibilite.py
