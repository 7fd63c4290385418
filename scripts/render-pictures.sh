#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the picture sources of the program to PNG:
#   resources/schemes/<name>.svg  ->  resources/schemes/<name>.png  (sheet scheme pictures)
#   resources/icons/listoran.svg  ->  resources/icons/listoran-<size>.png
# and checks what the program relies on: each scheme picture has its expected
# size, and its bottom-left pixel is the background colour that the program
# turns transparent.
#
# Needs rsvg-convert (librsvg2-bin) and ImageMagick (convert, identify).
# Safe to run again: the output depends only on the SVG sources.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
schemes="$repo/resources/schemes"
icons="$repo/resources/icons"

# Pixel size of each scheme picture, as the program's layout expects it.
declare -A scheme_size=(
    [1_2]=172x107
    [1_4]=161x141
    [1_8]=258x154
    [2_2]=126x132
    [2_4]=167x98
    [2_8]=152x154
)
# Background of the scheme pictures; the program keys out this exact colour.
background="224,224,128"
icon_sizes=(16 24 32 48 64 128 256)

fail() {
    echo "render-pictures: $*" >&2
    exit 1
}

for tool in rsvg-convert convert identify; do
    command -v "$tool" >/dev/null || fail "'$tool' not found (install librsvg2-bin and imagemagick)"
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# --- scheme pictures --------------------------------------------------------
shopt -s nullglob
svgs=("$schemes"/*.svg)
[ ${#svgs[@]} -gt 0 ] || fail "no SVG files in resources/schemes"

for name in "${!scheme_size[@]}"; do
    [ -f "$schemes/$name.svg" ] || fail "resources/schemes/$name.svg is missing"
done

for svg in "${svgs[@]}"; do
    name="$(basename "$svg" .svg)"
    want="${scheme_size[$name]:-}"
    [ -n "$want" ] || fail "resources/schemes/$name.svg: unknown picture (add its size to this script)"
    png="$schemes/$name.png"

    # Rendered at the size the SVG declares; the check below catches a source
    # whose size has drifted from what the program expects.
    rsvg-convert "$svg" -o "$tmp/$name.png"
    convert "$tmp/$name.png" -alpha off -strip -define png:compression-level=9 "$png"

    got="$(identify -format '%wx%h' "$png")"
    [ "$got" = "$want" ] || fail "resources/schemes/$name.png is $got pixels, expected $want"

    corner="$(convert "$png" -format \
        '%[fx:round(255*p{0,h-1}.r)],%[fx:round(255*p{0,h-1}.g)],%[fx:round(255*p{0,h-1}.b)]' info:)"
    [ "$corner" = "$background" ] ||
        fail "resources/schemes/$name.png: bottom-left pixel is ($corner), expected the background ($background)"

    echo "resources/schemes/$name.png  $got"
done

# --- program icon -----------------------------------------------------------
icon_svg="$icons/listoran.svg"
[ -f "$icon_svg" ] || fail "resources/icons/listoran.svg is missing"

for size in "${icon_sizes[@]}"; do
    png="$icons/listoran-$size.png"
    rsvg-convert -w "$size" -h "$size" "$icon_svg" -o "$tmp/icon-$size.png"
    convert "$tmp/icon-$size.png" -strip -define png:compression-level=9 "$png"
    got="$(identify -format '%wx%h' "$png")"
    [ "$got" = "${size}x${size}" ] || fail "resources/icons/listoran-$size.png is $got pixels, expected ${size}x${size}"
    echo "resources/icons/listoran-$size.png  $got"
done
