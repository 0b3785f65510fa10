#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds vorun and starts it in a ready-made example game directory, where
# DOOM.EXE and SETUP.EXE are small host scripts around a Debian source port
# and the Freedoom game data.
# Usage: scripts/run.sh [PORT]   (chocolate-doom, the default; crispy-doom,
# prboom-plus or dsda-doom)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-chocolate-doom}
case $port in
  chocolate-doom | crispy-doom | prboom-plus | dsda-doom) ;;
  *)
    echo "usage: run.sh [chocolate-doom|crispy-doom|prboom-plus|dsda-doom]" >&2
    exit 2
    ;;
esac
"$top/scripts/setup.sh" build "$port"

build=$top/build/release
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORUN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

game=$top/example/$port
"$top/scripts/make-game-dir.sh" "$port" freedoom1.wad "$game" >/dev/null

cd "$game"
exec "$build/bin/vorun"
