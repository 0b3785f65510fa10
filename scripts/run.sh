#!/usr/bin/env bash
# Builds vorun and starts it in a ready-made example game directory, where
# DOOM.EXE and SETUP.EXE are small host scripts around the Debian source port
# chocolate-doom and its Freedoom game data.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" build example

build=$top/build/release
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORUN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

game=$top/example/doom
mkdir -p "$game"
cat > "$game/DOOM.EXE" <<'SCRIPT'
#!/bin/sh
# The game: chocolate-doom with Freedoom, given the switches vorun chose.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "DOOM.EXE: chocolate-doom needs a graphical display (DISPLAY is not set)." >&2
  exit 1
fi
exec /usr/games/chocolate-doom -iwad freedoom1.wad "$@"
SCRIPT
cat > "$game/SETUP.EXE" <<'SCRIPT'
#!/bin/sh
# The game's setup program: chocolate-setup.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "SETUP.EXE: chocolate-setup needs a graphical display (DISPLAY is not set)." >&2
  sleep 2
  exit 1
fi
exec /usr/games/chocolate-setup "$@"
SCRIPT
chmod +x "$game/DOOM.EXE" "$game/SETUP.EXE"

cd "$game"
exec "$build/bin/vorun"
