#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the editor's browser tests: installs playwright-core from npm into
# DIR (once), copies the tests beside it, and runs them with node's test
# runner on Debian's chromium.
# Usage: run_browser_tests.sh NPM NODE CHROMIUM DIR DOTFONT DOTASM SOURCE_DIR
set -eu
npm=$1 node=$2 chromium=$3 dir=$4
mkdir -p "$dir"
# --prefix moves npm's global configuration under DIR too: the machine's
# (a proxy, its certificate authority) is named, so that it still holds.
if [ ! -f "$dir/node_modules/playwright-core/package.json" ]; then
  "$npm" install --prefix "$dir" --globalconfig "$("$npm" config get globalconfig)" --no-audit --no-fund \
    --no-save --silent playwright-core
fi
cp "$(dirname "$0")/editor_browser_test.mjs" "$dir/"
DOTFONT=$5 DOTASM=$6 CHROMIUM=$chromium SOURCE_DIR=$7 exec "$node" --test "$dir/editor_browser_test.mjs"
