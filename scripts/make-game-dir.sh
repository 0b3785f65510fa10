#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes a game directory for vorun around a source port: DOOM.EXE and SETUP.EXE
# are small host scripts that start the port with an IWAD, and the port's
# setup program (or say that it has none). Installed as vorun-make-game-dir.
#
# Usage: vorun-make-game-dir PORT [IWAD] DIR
#   PORT  chocolate-doom, crispy-doom, prboom-plus or dsda-doom
#   IWAD  a path, or a name looked for where IWADs are kept
#         (default: the first of doom.wad, doom1.wad, freedoom1.wad found there)
#   DIR   the game directory, made when missing
set -euo pipefail
me=$(basename "$0")

usage() {
  echo "usage: $me PORT [IWAD] DIR" >&2
  echo "  PORT: chocolate-doom, crispy-doom, prboom-plus or dsda-doom" >&2
  exit 2
}
fail() { echo "$me: $*" >&2; exit 1; }

case $# in
  2) port=$1; iwad=""; dir=$2 ;;
  3) port=$1; iwad=$2; dir=$3 ;;
  *) usage ;;
esac

# The port's programs, in the order they are looked for (on Debian 12 the
# prboom-plus package only brings in dsda-doom, its successor), and the
# switches of vorun's line that it cannot take, each with the number of
# values that follow it and why it is left out. The lists come from each
# port's manual page and dsda-doom --help (which, unlike its manual page,
# has no -loadgame); dsda-doom refuses a switch it does not know.
case $port in
  chocolate-doom | crispy-doom)
    programs=("$port")
    setup=${port%-doom}-setup
    package=$port
    drop=("-nojoy 0 $port has no -NOJOY switch" "-net 1 $port has no -NET switch (it uses -server and -connect)")
    ;;
  prboom-plus | dsda-doom)
    programs=(dsda-doom prboom-plus)
    [ "$port" = prboom-plus ] && programs=(prboom-plus dsda-doom)
    setup=""
    package=$port
    drop=("-devparm 0 -DEVPARM crashes dsda-doom"
          "-left 0 dsda-doom has no -LEFT switch" "-right 0 dsda-doom has no -RIGHT switch"
          "-net 1 dsda-doom has no -NET switch" "-loadgame 1 dsda-doom has no -LOADGAME switch")
    ;;
  *) echo "$me: unknown port '$port'" >&2; usage ;;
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
game_name=$(basename "$game")
# dsda-doom is what it runs, whichever name it was asked for by.
[ "$game_name" = prboom-plus ] && drop=("${drop[@]//dsda-doom/prboom-plus}")
setup_program=""
if [ -n "$setup" ]; then
  setup_program=$(find_program "$setup") || fail "$setup is not installed (apt-get install $package)"
fi

# The IWAD: a path as given, or a name in the places where IWADs are kept:
# the user's DOOMWADDIR and own folder, then the system's.
wad_dirs=()
[ -n "${DOOMWADDIR:-}" ] && wad_dirs+=("$DOOMWADDIR")
[ -n "${HOME:-}" ] && wad_dirs+=("$HOME/.local/share/games/doom")
wad_dirs+=(/usr/local/share/games/doom /usr/share/games/doom /usr/share/doom)
find_wad() {
  local d name
  for d in "${wad_dirs[@]}"; do
    for name in "$1" "${1^^}"; do
      [ -f "$d/$name" ] && { echo "$d/$name"; return 0; }
    done
  done
  return 1
}
# DOOM II's IWADs have maps MAP01 to MAP32, not the episodes the Map window offers.
doom2_iwad() {
  case ${1,,} in
    doom2.wad | doom2f.wad | freedoom2.wad | plutonia.wad | tnt.wad) return 0 ;;
  esac
  return 1
}
if [ -z "$iwad" ]; then
  for name in doom.wad doom1.wad freedoom1.wad; do
    iwad_path=$(find_wad "$name") && break
    iwad_path=""
  done
  [ -n "$iwad_path" ] ||
    fail "no IWAD (doom.wad, doom1.wad, freedoom1.wad) in ${wad_dirs[*]}: give one by path, or apt-get install freedoom"
elif [[ $iwad == */* ]]; then
  [ -f "$iwad" ] || fail "no such IWAD: $iwad"
  iwad_path=$(realpath "$iwad")
elif doom2_iwad "$iwad"; then
  fail "$iwad is a DOOM II IWAD, whose maps the Map window does not offer; give its path to use it anyway"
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
  echo "# The game: $game_name with $(basename "$iwad_path"), given the switches vorun chose."
  display_check DOOM.EXE "$game_name"
  echo "# Switches $game_name cannot take are left out, each with a line; a switch's"
  echo "# value goes with it."
  echo "skip=0"
  echo "for arg do"
  echo "  shift"
  echo "  if [ \$skip -gt 0 ]; then skip=\$((skip - 1)); continue; fi"
  echo "  case \$(printf '%s' \"\$arg\" | tr '[:upper:]' '[:lower:]') in"
  for entry in "${drop[@]}"; do
    read -r switch values why <<<"$entry"
    echo "    $switch) echo \"DOOM.EXE: $why; left out.\" >&2; skip=$values; continue ;;"
  done
  echo "  esac"
  echo "  set -- \"\$@\" \"\$arg\""
  echo "done"
  echo "$(quote "$game") -iwad $(quote "$iwad_path") \"\$@\""
  echo "status=\$?"
  echo "# Killed by a signal: the shell gives 128 + its number. Any other status"
  echo "# is the port's own, and its own messages say why."
  echo "if [ \$status -gt 128 ] && signal=\$(kill -l \$((status - 128)) 2>/dev/null); then"
  echo "  echo \"DOOM.EXE: $game_name was ended by signal \$((status - 128)) (SIG\$signal).\" >&2"
  echo "fi"
  echo "exit \$status"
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
echo "$me: chose the IWAD $iwad_path"
if doom2_iwad "$(basename "$iwad_path")"; then
  echo "$me: $(basename "$iwad_path") is a DOOM II IWAD: the Map window's warps are DOOM 1's episodes (E1M1 to E3M9), not its MAP01 to MAP32"
fi
echo "$dir: DOOM.EXE runs $game -iwad $iwad_path"
