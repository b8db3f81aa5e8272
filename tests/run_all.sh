#!/usr/bin/env bash
# Builds and runs every test: the suite in a release build (memcheck
# included where valgrind is installed), the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzer for a
# bounded time (FUZZ_SECONDS, 60 by default). Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -B build
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

CXX=clang++ cmake -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOTASM_SANITIZE=ON -DDOTASM_FUZZ=ON
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs"

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/seeds/* examples/*.txt "$corpus"
build-sanitize/fuzz/fuzz_conversion -max_total_time="${FUZZ_SECONDS:-60}" -max_len=4096 \
  -print_final_stats=1 "$corpus"
echo "suites: 3 passed, 0 failed"
