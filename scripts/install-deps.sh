#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing the program need.
# Does nothing when they are all present, so `make run` and `make test` can call it every time.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libqpdf-dev libcups2-dev nlohmann-json3-dev libfontconfig-dev
  # the engine fuzzer: clang and its libFuzzer runtime; llvm for its coverage report
  clang libclang-rt-14-dev llvm
  # run: Liberation Sans stands in for Arial with the same metrics, so the fixed layout fits
  fonts-liberation2 libqt6widgets6 qt6-qpa-plugins
  # Qt's own dialogs and buttons in Russian
  qt6-translations-l10n
  # tests: a real X server, a way to drive it, and the clipboard read from outside
  xvfb xauth xdotool xclip x11-utils
  # pictures: render the SVG sources, screenshots
  librsvg2-bin imagemagick
  # installation checks and the Debian package
  desktop-file-utils appstream dpkg-dev man-db
  debhelper fakeroot lintian equivs
  # documents: reading imposed sheets back, and a private print server for the printing tests
  poppler-utils qpdf cups-daemon cups-client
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
