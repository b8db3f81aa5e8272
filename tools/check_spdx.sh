#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every source file of the repository (C++ sources and headers,
# shell and Python scripts, CMake files) names its licence in its first
# comment: a line "SPDX-License-Identifier: MIT" among the comment lines
# that open the file (after a #! line). Lists the files without one and
# fails if there are any.
# Usage: check_spdx.sh [REPOSITORY]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
missing=0
while IFS= read -r -d '' file; do
  case $file in
    *.cpp | *.h) marker='//' ;;
    *) marker='#' ;;
  esac
  if ! awk -v marker="$marker" '
      NR == 1 && /^#!/ { next }
      index($0, marker) != 1 { exit }
      /SPDX-License-Identifier: MIT$/ { found = 1; exit }
      END { exit !found }' "$file"; then
    echo "$file: no SPDX-License-Identifier: MIT in its first comment"
    missing=$((missing + 1))
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt')
if [ "$missing" -gt 0 ]; then
  echo "$missing source files without a licence identifier"
  exit 1
fi
echo "every source file names its licence"
