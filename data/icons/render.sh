#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program icon's PNG sizes from its SVG source (needs rsvg-convert,
# Debian package librsvg2-bin). The PNGs are kept in the repository so that a
# build needs no SVG renderer.
set -eu
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" numora.svg -o "numora-$size.png"
done
