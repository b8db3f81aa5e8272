#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs apt-get or apt-cache on a sources list of the project's own, kept in
# STATE_DIR with its package lists and downloads, so that the machine's apt
# setup stays as it is: source entries (for apt-get source) and arm64 binary
# entries (for qemu-user's libraries) of the system's own Debian suites, on
# the system's mirrors. The lists are fetched once; delete STATE_DIR to fetch
# them again.
# Usage: debian_apt.sh STATE_DIR apt-get|apt-cache ARG...
set -euo pipefail
state=${1:?usage: debian_apt.sh STATE_DIR apt-get|apt-cache ARG...}
tool=${2:?usage: debian_apt.sh STATE_DIR apt-get|apt-cache ARG...}
shift 2
state=$(mkdir -p "$state" && cd "$state" && pwd)
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")

# The system's entries of this release, one a line: URI SUITE COMPONENT...,
# from both the one-line and the deb822 formats.
system_entries() {
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    sed -e 's/\[[^]]*\]//' | awk '$1 == "deb" { $1 = ""; print }'
  { cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } |
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = uris = suites = comps = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/) types = substr($i, 7)
          if ($i ~ /^URIs:/) uris = substr($i, 6)
          if ($i ~ /^Suites:/) suites = substr($i, 8)
          if ($i ~ /^Components:/) comps = substr($i, 12)
        }
        if (types !~ /(^| )deb( |$)/) next
        split(uris, u, " "); n = split(suites, s, " ")
        for (j = 1; j <= n; j++) print u[1], s[j], comps
      }'
}

if [ ! -f "$state/sources.list" ]; then
  system_entries | awk -v release="$codename" '$2 == release || index($2, release "-") == 1' |
    while read -r uri suite components; do
      echo "deb-src $uri $suite $components"
      echo "deb [arch=arm64] $uri $suite $components"
    done >"$state/sources.list.new"
  if [ ! -s "$state/sources.list.new" ]; then
    echo "no Debian $codename entry in /etc/apt/sources.list*" >&2
    exit 1
  fi
  mv "$state/sources.list.new" "$state/sources.list"
fi

options=(
  -o Dir::Etc::sourcelist="$state/sources.list"
  -o Dir::Etc::sourceparts=-
  -o Dir::State::Lists="$state/lists"
  -o Dir::Cache="$state/cache"
  -o APT::Architectures::=arm64
  # Nothing is installed: no lock on the system's dpkg is needed.
  -o Debug::NoLocking=1
  # Downloads land in the project's tree, which apt's sandbox user may not write.
  -o APT::Sandbox::User=root
)
if [ ! -f "$state/lists/updated" ]; then
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
  apt-get "${options[@]}" update >&2
  touch "$state/lists/updated"
fi
exec "$tool" "${options[@]}" "$@"
