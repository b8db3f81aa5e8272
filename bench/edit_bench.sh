#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# dotfont edit's toggle on the sample font and on a generated font of
# 10,000 glyphs: the server's answer (edit_bench, with peak memory), the
# editor's peak memory as a process, and, where chromium and the browser
# tests' playwright-core are there, the click to the page shown.
#   bench/edit_bench.sh [BUILD_DIR] [TOGGLES]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
toggles=${2:-201}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/edit_bench" "$source_dir/examples/ascii_kana8x8.txt" "$toggles"
cp "$source_dir/examples/ascii_kana8x8.txt" "$work/sample.txt"
# A generated glyph takes 10 lines with the blank one after it.
{ "$build/bench/generate_font" 3 || true; } | head -n 99999 > "$work/10000.txt"
printf '\032' >> "$work/10000.txt"
modules=$build/tests/edit/browser
if command -v chromium >/dev/null && [ -d "$modules/node_modules/playwright-core" ]; then
  cp "$source_dir/bench/edit_browser_bench.mjs" "$modules/"
  node "$modules/edit_browser_bench.mjs" "$build/dotfont/dotfont" "$(command -v chromium)" $((toggles / 4)) \
    "$work/sample.txt" "$work/10000.txt"
else
  echo "no chromium, or no playwright-core in $modules (ctest -R EditorInABrowser installs it): no browser figures"
fi
