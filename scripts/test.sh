#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds everything and runs the whole test suite through CTest, then builds
# and runs it again with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build test

# JOBS limits the parallel build and test jobs (default: one per processor).
jobs=${JOBS:-$(nproc)}
for kind in plain sanitize; do
  dir=build/test-$kind
  flags=(-DVORUN_TESTS=ON -DVORUN_BENCH=ON)
  [ "$kind" = sanitize ] && flags+=(-DVORUN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  cmake -S . -B "$dir" "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== tests ($kind)"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300 </dev/null
done
