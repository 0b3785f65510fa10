#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes a game directory for vorun around a source port: DOOM.EXE and SETUP.EXE
# are small host scripts that start the port with an IWAD, and the port's
# setup program (or say that it has none).
#
# Usage: scripts/make-game-dir.sh PORT [IWAD] DIR
#   PORT  chocolate-doom, crispy-doom, prboom-plus or dsda-doom
#   IWAD  a path, or a name looked for where Debian keeps game data
#         (default: the first of doom.wad, doom1.wad, freedoom1.wad found there)
#   DIR   the game directory, made when missing
set -euo pipefail

usage() {
  echo "usage: make-game-dir.sh PORT [IWAD] DIR" >&2
  echo "  PORT: chocolate-doom, crispy-doom, prboom-plus or dsda-doom" >&2
  exit 2
}
fail() { echo "make-game-dir.sh: $*" >&2; exit 1; }

case $# in
  2) port=$1; iwad=""; dir=$2 ;;
  3) port=$1; iwad=$2; dir=$3 ;;
  *) usage ;;
esac

# The port's programs, in the order they are looked for. On Debian 12 the
# prboom-plus package only brings in dsda-doom, its successor.
case $port in
  chocolate-doom) programs=(chocolate-doom); setup=chocolate-setup; package=chocolate-doom ;;
  crispy-doom) programs=(crispy-doom); setup=crispy-setup; package=crispy-doom ;;
  prboom-plus) programs=(prboom-plus dsda-doom); setup=""; package=prboom-plus ;;
  dsda-doom) programs=(dsda-doom); setup=""; package=dsda-doom ;;
  *) echo "make-game-dir.sh: unknown port '$port'" >&2; usage ;;
esac

# Debian puts games in /usr/games, which is not on every PATH (root's).
find_program() {
  local name=$1 d
  for d in /usr/games /usr/local/games /usr/bin /usr/local/bin; do
    [ -x "$d/$name" ] && [ -f "$d/$name" ] && { echo "$d/$name"; return 0; }
  done
  command -v "$name" 2>/dev/null || return 1
}

game=""
for p in "${programs[@]}"; do
  game=$(find_program "$p") && break
done
[ -n "$game" ] || fail "$port is not installed (apt-get install $package)"
setup_program=""
if [ -n "$setup" ]; then
  setup_program=$(find_program "$setup") || fail "$setup is not installed (apt-get install $package)"
fi

# The IWAD: a path as given, or a name in the places where the ports look.
wad_dirs=()
[ -n "${DOOMWADDIR:-}" ] && wad_dirs+=("$DOOMWADDIR")
wad_dirs+=(/usr/share/games/doom /usr/share/doom /usr/local/share/games/doom)
find_wad() {
  local d
  for d in "${wad_dirs[@]}"; do
    [ -f "$d/$1" ] && { echo "$d/$1"; return 0; }
  done
  return 1
}
if [ -z "$iwad" ]; then
  for name in doom.wad doom1.wad freedoom1.wad; do
    iwad_path=$(find_wad "$name") && break
    iwad_path=""
  done
  [ -n "$iwad_path" ] ||
    fail "no IWAD (doom.wad, doom1.wad, freedoom1.wad) in ${wad_dirs[*]}: give one, or apt-get install freedoom"
elif [[ $iwad == */* ]]; then
  [ -f "$iwad" ] || fail "no such IWAD: $iwad"
  iwad_path=$(realpath "$iwad")
else
  iwad_path=$(find_wad "$iwad") || fail "no $iwad in ${wad_dirs[*]}"
fi

# The path goes into the scripts written below, quoted; a line break in it
# could not be quoted there.
[[ $iwad_path == *[[:cntrl:]]* ]] && fail "an IWAD path with a control character cannot be used"

# A file of the directory that this script did not make (the real DOS
# DOOM.EXE, say) is never replaced.
marker="# Made by vorun's make-game-dir.sh"
mkdir -p "$dir"
for f in DOOM.EXE SETUP.EXE; do
  if [ -e "$dir/$f" ] && ! grep -qF "$marker" "$dir/$f" 2>/dev/null; then
    fail "$dir/$f exists and was not made by this script: not replaced"
  fi
done

# A word for a /bin/sh script, in single quotes.
quote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }

# Without a display the port would fail with an SDL message; say it plainly.
# SETUP.EXE waits a moment, as vorun's windows come back over the message.
display_check() {
  echo "if [ -z \"\${DISPLAY:-}\${WAYLAND_DISPLAY:-}\" ] && [ -z \"\${SDL_VIDEODRIVER:-}\" ]; then"
  echo "  echo \"$1: $2 needs a graphical display (DISPLAY is not set).\" >&2"
  [ "$1" = SETUP.EXE ] && echo "  sleep 2"
  echo "  exit 1"
  echo "fi"
}

{
  echo "#!/bin/sh"
  echo "$marker"
  echo "# The game: $port with $(basename "$iwad_path"), given the switches vorun chose."
  display_check DOOM.EXE "$port"
  echo "exec $(quote "$game") -iwad $(quote "$iwad_path") \"\$@\""
} > "$dir/DOOM.EXE"

{
  echo "#!/bin/sh"
  echo "$marker"
  if [ -n "$setup_program" ]; then
    echo "# The game's setup program: $setup."
    display_check SETUP.EXE "$setup"
    echo "exec $(quote "$setup_program") \"\$@\""
  else
    echo "# $port has no setup program of its own."
    echo "echo \"SETUP.EXE: $port has no setup program; its settings are in the game's own menus.\" >&2"
    echo "sleep 2"
    echo "exit 1"
  fi
} > "$dir/SETUP.EXE"

chmod +x "$dir/DOOM.EXE" "$dir/SETUP.EXE"
echo "$dir: DOOM.EXE runs $game -iwad $iwad_path"
