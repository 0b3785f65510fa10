#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds vorun and starts it in a ready-made example game directory, where
# DOOM.EXE and SETUP.EXE are small host scripts around a Debian source port
# and the Freedoom game data. It says each step in a line; what the package
# manager and the build print goes to build/run.log, named when a step fails.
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

build=$top/build/release
game=$top/example/$port
mkdir -p "$top/build"
log=$top/build/run.log
: >"$log"

# step WHAT COMMAND...: says WHAT, runs the command into the log, and on a
# failure names the log and shows its end.
step() {
  local what=$1
  shift
  echo "run.sh: $what"
  if ! "$@" >>"$log" 2>&1; then
    echo "run.sh: $what failed; the whole output is in $log, its end:" >&2
    tail -n 15 "$log" >&2
    exit 1
  fi
}

step "installing the packages it needs (when missing): compiler, ncurses, $port, freedoom" \
  "$top/scripts/setup.sh" build "$port"
step "building vorun in $build" \
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORUN_TESTS=OFF
step "compiling" cmake --build "$build" -j "$(nproc)"
step "making the game directory $game ($port with freedoom1.wad)" \
  "$top/scripts/make-game-dir.sh" "$port" freedoom1.wad "$game"
echo "run.sh: starting vorun there"

cd "$game"
exec "$build/bin/vorun"
