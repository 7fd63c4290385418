#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing the program need.
# Does nothing when they are all present, so `make run` and `make test` can call it every time.
# What the build needs is said once, in debian/control's Build-Depends; this script adds what
# running, testing and measuring need besides.
set -euo pipefail
cd "$(dirname "$0")/.."

# The packages of debian/control's Build-Depends, without versions; debhelper-compat is the
# version of debhelper that the package is built with.
build_depends() {
  sed -n '/^Build-Depends:/,/^[A-Za-z-]*:/{/^Build-Depends:/{s/^Build-Depends://;p;d};/^ /p}' \
    debian/control |
    tr ',' '\n' | sed 's/([^)]*)//g; s/^[[:space:]]*//; s/[[:space:]]*$//' | grep -v '^$' |
    sed 's/^debhelper-compat$/debhelper/'
}

mapfile -t packages < <(build_depends)
packages+=(
  # the compiler and the top-level commands (build-essential, which the package build assumes);
  # ccache, which the build compiles through where it is installed
  g++ make ccache
  # benchmarks
  libbenchmark-dev
  # the engine fuzzer: clang and its libFuzzer runtime; llvm for its coverage report
  clang libclang-rt-14-dev llvm
  # run: Liberation Sans stands in for Arial with the same metrics, so the fixed layout fits
  fonts-liberation2 libqt6widgets6 qt6-qpa-plugins
  # Qt's own dialogs and buttons in Russian
  qt6-translations-l10n
  # tests: a real X server, a way to drive it, the clipboard read from outside, a Russian
  # keyboard layout beside the US one, and Xlib for the close request that a window manager
  # would send
  xvfb xauth xdotool xclip x11-utils x11-xkb-utils libx11-dev
  # pictures: render the SVG sources, screenshots
  librsvg2-bin imagemagick
  # installation checks and the Debian package
  desktop-file-utils appstream dpkg-dev man-db
  fakeroot lintian equivs
  # documents: made and looked at by hand, and a private print server for the printing tests
  poppler-utils qpdf cups-daemon cups-client
  # benchmarks: the text documents are PostScript made into PDF by Ghostscript
  ghostscript
  # the pdftopdf filter that the print server runs for its queue with a printer's PPD
  cups-filters
  time libxdamage-dev  # benchmarks: peak memory, and the start-up probe's view of the screen
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
