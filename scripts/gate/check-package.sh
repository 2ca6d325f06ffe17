#!/usr/bin/env bash
# Builds the Debian package and checks it as a user would get it:
#  - its desktop entry and AppStream metadata pass desktop-file-validate and
#    `appstreamcli validate --no-net` with no error and no warning (and the
#    desktop entry with no hint either);
#  - it holds the program, the desktop entry, the metadata, the icon at every
#    size, the copyright file, the changelog and the manual page, and its
#    computed Depends are all installed here;
#  - unpacked with dpkg-deb -x into a scratch root, its program starts on a
#    private Xvfb display, maps its window, and exits 0 when the window is
#    closed as a window manager would close it (tests/system/test_x11.py).
#
#   scripts/gate/check-package.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) is configured first if it is not yet; the package
# is written there as solmarin_VERSION_ARCH.deb, as `make package` does.
set -euo pipefail
cd "$(dirname "$0")/../.."

BUILD=${1:-build}
ID=io.github.solmarin.solmarin
echec=0
ok() { echo "ok   package: $*"; }
ko() {
  echo "FAIL package: $*" >&2
  echec=1
}

[[ -f "$BUILD/CMakeCache.txt" ]] || cmake -S . -B "$BUILD" -G Ninja
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
deb="$BUILD/solmarin_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
cmake --build "$BUILD" --target package >"$BUILD/check-package.log" 2>&1 ||
  { cat "$BUILD/check-package.log" >&2; ko "make package failed"; exit 1; }
[[ -f "$deb" ]] || { ko "$deb was not made"; exit 1; }
ok "built $deb"

racine=$(mktemp -d)
trap 'rm -rf "$racine"' EXIT
dpkg-deb -x "$deb" "$racine"

# The files a user gets.
attendus=(
  usr/bin/solmarin
  "usr/share/applications/$ID.desktop"
  "usr/share/metainfo/$ID.metainfo.xml"
  usr/share/doc/solmarin/copyright
  usr/share/doc/solmarin/changelog.gz
  usr/share/man/man1/solmarin.1.gz
)
for taille in 16 24 32 48 64 128 256; do
  attendus+=("usr/share/icons/hicolor/${taille}x${taille}/apps/$ID.png")
done
for f in "${attendus[@]}"; do
  [[ -f "$racine/$f" ]] || ko "missing /$f"
done
for taille in 16 24 32 48 64 128 256; do
  f="$racine/usr/share/icons/hicolor/${taille}x${taille}/apps/$ID.png"
  [[ -f "$f" ]] && ! file -b "$f" | grep -q "PNG image data, $taille x $taille," &&
    ko "/${f#"$racine"/} is not a $taille x $taille PNG: $(file -b "$f")"
done
file -b "$racine/usr/bin/solmarin" | grep -q 'ELF.*, stripped' ||
  ko "usr/bin/solmarin is not a stripped ELF program"
((echec)) || ok "contents: ${#attendus[@]} files in place, icons at 7 sizes, program stripped"

# Validators: exit status 0 and no line that is an error, a warning or a hint.
if sortie=$(desktop-file-validate "$racine/usr/share/applications/$ID.desktop" 2>&1) &&
  ! grep -Eq '(error|warning|hint):' <<<"$sortie"; then
  ok "desktop-file-validate: no error, no warning, no hint"
else
  ko "desktop-file-validate:"$'\n'"$sortie"
fi
for commande in "validate --no-net $racine/usr/share/metainfo/$ID.metainfo.xml" \
  "validate-tree --no-net $racine"; do
  # shellcheck disable=SC2086 # the command's words are meant to be split
  if sortie=$(appstreamcli $commande 2>&1) && ! grep -Eq '^[EW]: ' <<<"$sortie"; then
    ok "appstreamcli ${commande%% *}: no error, no warning"
  else
    ko "appstreamcli ${commande%% *}:"$'\n'"$sortie"
  fi
done

# Every dependency dpkg-shlibdeps wrote must be a package installed here, at
# least at the version asked for.
depends=$(dpkg-deb -f "$deb" Depends)
manque=()
IFS=',' read -ra dependances <<<"$depends"
for d in "${dependances[@]}"; do
  d=${d# }
  installee=$(dpkg-query -W -f='${Version}' "${d%% *}" 2>/dev/null) || installee=
  if [[ -z "$installee" ]] || { [[ "$d" =~ \((..?)\ ([^\)]+)\) ]] &&
    ! dpkg --compare-versions "$installee" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"; }; then
    manque+=("$d")
  fi
done
# The font the window asks for, and the Wayland platform as a recommendation.
grep -Eq '(^|, )fonts-liberation2( |,|$)' <<<"$depends" || ko "Depends lacks fonts-liberation2"
recommends=$(dpkg-deb -f "$deb" Recommends)
if grep -Eq '(^|, )qt6-wayland( |,|$)' <<<"$recommends"; then
  ok "Recommends: $recommends"
else
  ko "Recommends lacks qt6-wayland: $recommends"
fi
if [[ -z "$depends" ]]; then
  ko "no Depends field"
elif ((${#manque[@]})); then
  ko "Depends not satisfied here: ${manque[*]}"
else
  ok "Depends, all installed here: $depends"
fi

# The unpacked program on a bare X server.
/usr/bin/python3 -m pytest --build="$BUILD" --programme="$racine/usr/bin/solmarin" tests/system/test_x11.py ||
  ko "the unpacked program"

exit $echec
