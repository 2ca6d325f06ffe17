#!/usr/bin/env bash
# Checks the include rules between the libraries on every C++ file of the
# tree (tracked, or new and not ignored):
#   solar/  includes nothing from chart/ or app/, and no Qt header;
#   chart/  includes nothing from app/, and no Qt Widgets header;
#   app/    includes the window (TForm1.h) only in the window itself (TForm1*) and in
#           main.cpp: the pieces below it are handed the widgets they act on;
#           and its pieces (X.h with X.cpp) include one another without a
#           loop, so that each lies below the pieces that use it.
# The build holds most of this by itself: each library's include path has
# only its own folder and those of the libraries it links, and solar does not
# link Qt. This step also catches what an include path cannot stop: a path
# through ".." and a Qt header named through its module folder
# (<QtWidgets/QWidget>), which the common Qt include folder resolves.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2

qt=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null) || qt=
if [[ -z "$qt" || ! -d "$qt/QtCore" ]]; then
  echo "check-layers: Qt's headers not found (qmake6 -query QT_INSTALL_HEADERS)" >&2
  exit 2
fi

# est_qt HEADER [MODULE_GLOB]: whether HEADER is one of Qt's, optionally of a
# module whose folder matches MODULE_GLOB (QtWidgets, QtOpenGLWidgets...).
est_qt() {
  local entete=$1 modules=${2:-Qt*} d
  [[ "$entete" == $modules/* ]] && return 0
  for d in "$qt"/$modules; do
    [[ -d "$d" && -e "$d/$entete" ]] && return 0
  done
  return 1
}

echecs=0
viole() {
  echo "$1:$2: #include $3: $4" >&2
  echecs=$((echecs + 1))
}

while IFS= read -r fichier; do
  case "$fichier" in
    solar/*) couche=solar ;;
    chart/*) couche=chart ;;
    app/TForm1*.* | app/main.cpp) continue ;;
    app/*) couche=app ;;
    *) continue ;;
  esac
  while IFS=: read -r ligne texte; do
    [[ "$texte" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\<\"]([^\>\"]+)[\>\"] ]] || continue
    entete=${BASH_REMATCH[1]}
    if [[ $couche == app ]]; then
      [[ "$entete" =~ (^|/)TForm1\.h$ ]] &&
        viole "$fichier" "$ligne" "$entete" "only the window and main.cpp know the window; hand the widgets over"
    elif [[ "$entete" == *..* ]]; then
      viole "$fichier" "$ligne" "$entete" "$couche/ reaches other folders only through its include path"
    elif [[ "$entete" =~ (^|/)app/ ]]; then
      viole "$fichier" "$ligne" "$entete" "$couche/ may not use app/"
    elif [[ $couche == solar && "$entete" =~ (^|/)chart/ ]]; then
      viole "$fichier" "$ligne" "$entete" "solar/ may not use chart/"
    elif [[ $couche == solar ]] && est_qt "$entete"; then
      viole "$fichier" "$ligne" "$entete" "solar/ is plain C++, without Qt"
    elif [[ $couche == chart ]] && est_qt "$entete" 'Qt*Widgets'; then
      viole "$fichier" "$ligne" "$entete" "chart/ may use Qt Gui, not Qt Widgets"
    fi
  done < <(grep -n '#[[:space:]]*include' "$fichier")
done < <(scripts/gate/cpp-files.sh)

# The pieces of app/ and who includes whom, as "user used" pairs; tsort
# names the pieces of a loop.
inclusions_app() {
  local fichier piece incluse
  while IFS= read -r fichier; do
    piece=$(basename "${fichier%.*}")
    while IFS= read -r incluse; do
      [[ "$incluse" == "$piece" ]] || echo "$piece $incluse"
    done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"app/\([A-Za-z0-9_]*\)\.h".*|\1|p' "$fichier")
  done < <(scripts/gate/cpp-files.sh | grep '^app/')
}
if ! boucle=$(tsort <(inclusions_app) 2>&1 >/dev/null) || [[ -n "$boucle" ]]; then
  echo "check-layers: the pieces of app/ include one another in a loop:" >&2
  grep -v 'input contains a loop' <<<"$boucle" | sed 's/^tsort: /  /' >&2
  echecs=$((echecs + 1))
fi

if ((echecs)); then
  echo "check-layers: $echecs include(s) break the layering" >&2
  exit 1
fi
echo "check-layers: solar/ and chart/ include only what their layer allows, nothing below the window includes it, and app/ has no include loop"
