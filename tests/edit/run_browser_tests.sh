#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the editor's browser tests: installs playwright-core from npm into
# DIR (once), copies the tests beside it, and runs them with node's test
# runner on Debian's chromium.
# Usage: run_browser_tests.sh NPM NODE CHROMIUM DIR DOTFONT DOTASM SOURCE_DIR
set -eu
npm=$1 node=$2 chromium=$3 dir=$4
mkdir -p "$dir"
if [ ! -f "$dir/node_modules/playwright-core/package.json" ]; then
  "$npm" install --prefix "$dir" --no-audit --no-fund --no-save --silent playwright-core
fi
cp "$(dirname "$0")/editor_browser_test.mjs" "$dir/"
DOTFONT=$5 DOTASM=$6 CHROMIUM=$chromium SOURCE_DIR=$7 exec "$node" --test "$dir/editor_browser_test.mjs"
