#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the release programs and the first-frame benchmark into build/bench,
# then times vorun against dialog and whiptail. Arguments go to first_frame
# (--rounds N, --big-rounds N, --million-rounds N, --sizes N,N,..., --no-big, --screens, ...).
# A figure never fails this script: only a build or a missing frame does.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The peers it times and what it is built with, installed when missing.
"$top/scripts/setup.sh" build bench
build=${VORUN_BENCH_BUILD:-$top/build/bench}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORUN_TESTS=OFF -DVORUN_BENCH=ON >/dev/null
cmake --build "$build" -j 6 --target first_frame >/dev/null
exec "$build/bin/first_frame" "$@"
