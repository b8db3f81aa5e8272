#!/bin/sh
# SPDX-License-Identifier: MIT
# dotfont installed under a prefix speaks Japanese under a Japanese locale,
# and still does once the whole prefix is moved elsewhere: it finds its
# catalogue from its own place, not the prefix it was configured for.
# Usage: installed_catalogue_test.sh CMAKE BUILD_DIR
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$1" --install "$2" --prefix "$scratch/installed" >/dev/null
mkdir "$scratch/locales" "$scratch/moved"
localedef -i ja_JP -f UTF-8 "$scratch/locales/ja_JP.UTF-8"
mv "$scratch/installed" "$scratch/moved/elsewhere"
help=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LOCPATH="$scratch/locales" LANG=ja_JP.UTF-8 \
  "$scratch/moved/elsewhere/bin/dotfont" --help)
case $help in
  "使い方: dotfont サブコマンド"*) ;;
  *) echo "not in Japanese: $help" >&2; exit 1 ;;
esac
