#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch folder as a package would (prefix /usr) and checks what a
# desktop finds there: a valid desktop entry and AppStream metadata, every file they name,
# and the help texts in the folder the entry starts the program in.
set -euo pipefail
build_dir=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build_dir" --prefix /usr >/dev/null
share="$root/usr/share"
id=org.listoran.Listoran
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"

for f in "$root/usr/bin/listoran" "$root/usr/bin/listoran-layout" "$desktop" "$metainfo" \
         "$share/man/man1/listoran.1" "$share/man/man1/listoran-layout.1"; do
  [ -e "$f" ] || fail "not installed: ${f#"$root"}"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects the metadata"

value() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
# "Open with" hands the entry one file.
[ "$(value Exec)" = "listoran %f" ] || fail "Exec= is not the installed program with one file"
[ -x "$root/usr/bin/$(value Exec | cut -d' ' -f1)" ] || fail "Exec= names no installed program"
[[ ";$(value MimeType)" == *";application/pdf;"* ]] || fail "the entry does not open PDF documents"
icon=$(value Icon)
for size in 16 24 32 48 64 128 256; do
  [ -f "$share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size}px icon named $icon"
done
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon named $icon"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$share/applications/$launchable" ] || fail "the metadata launches $launchable, which is missing"

# The program opens its help texts by relative name: started from the entry, its working
# directory is Path=, which must hold them.
path=$(value Path)
for help in Help1.txt Help2.txt; do
  [ -f "$root$path/$help" ] || fail "$help is not in the entry's Path= ($path)"
done

# The window loads its document module from beside the programs' folder, and links none of the
# libraries the module brings in, which would slow down every start.
module=$(find "$root/usr" -name listoran-document.so)
[ -n "$module" ] || fail "the document module is not installed"
case "$module" in "$root"/usr/lib/*/listoran-document.so) ;;
  *) fail "the document module is not in a private folder under /usr/lib: ${module#"$root"}" ;; esac
needed=$(readelf -d "$root/usr/bin/listoran" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in libqpdf libcups libQt6PrintSupport; do
  if grep -q "^$library" <<<"$needed"; then fail "the window links $library at start-up"; fi
done

# listoran-layout loads its printing module, beside the window's, only when it prints: libcups
# and its chain cost every run that only writes files.
[ -f "$(dirname "$module")/listoran-printing.so" ] ||
  fail "the printing module is not installed beside the document module"
needed=$(readelf -d "$root/usr/bin/listoran-layout" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if grep -q "^libcups" <<<"$needed"; then fail "listoran-layout links libcups at start-up"; fi

for page in listoran listoran-layout; do
  man -l "$share/man/man1/$page.1" >/dev/null 2>&1 || fail "man cannot read $page.1"
done
echo "install: desktop entry, metadata, icons, help texts, man pages and document module in place"
