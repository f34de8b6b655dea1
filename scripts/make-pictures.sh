#!/bin/bash
# Makes the README's pictures again from the real programs:
#   docs/menu.png        the main menu, as a terminal shows it
#   docs/chart-page.png  the first page of a printed chart, as it is saved
#                        (a PDF file) when there is no print queue
#   docs/curves.png      the curves of a chart, as trvl chart -f png draws them
#   docs/serve.png       the PC screen in a browser, as trvl serve gives it
#                        (headless chromium)
# Run from anywhere; it builds what it needs first (make build).
set -euo pipefail
cd "$(dirname "$0")/.."

make build
# A UTF-8 terminal, and A4 paper (the C locale's) wherever it runs.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build/scripts/screen_picture menu docs/menu.png
build/scripts/screen_picture chart "$work/chart.pdf"
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$work/chart.pdf" docs/chart-page
# In an empty directory, so that no data file of the repository's is read.
(cd "$work" && "$OLDPWD/build/trvl" chart "Ann Lee" 1776-07-04 --from 1995-06-09 --days 90 \
  -f png -o "$OLDPWD/docs/curves.png")
node scripts/serve_picture.mjs "$PWD/build/trvl" docs/serve.png
echo "made docs/menu.png, docs/chart-page.png, docs/curves.png and docs/serve.png"
