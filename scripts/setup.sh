#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages that building, testing and the example need,
# when they are missing. Usage: scripts/setup.sh [build|test|bench|example|PORT]...
# where PORT (chocolate-doom, crispy-doom, prboom-plus, dsda-doom) is a source
# port for the example game directory, with the Freedoom game data.
set -euo pipefail

need=(g++ cmake make pkg-config libncurses-dev)
for what in "$@"; do
  case "$what" in
    build) ;;
    test)
      need+=(libgtest-dev libvterm-dev libbenchmark-dev freedoom dosbox nasm)
      # The Debian package: cpack's dpkg-shlibdeps needs file; lintian checks it.
      need+=(dpkg-dev file lintian)
      need+=(chocolate-doom crispy-doom prboom-plus)
      # localedef and the i18n sources, for a test in an ISO-8859-1 locale.
      need+=(locales)
      ;;
    # The first-frame benchmark's peers and what it is built with.
    bench) need+=(dialog whiptail libvterm-dev libbenchmark-dev) ;;
    example) need+=(chocolate-doom freedoom) ;;
    chocolate-doom | crispy-doom | prboom-plus | dsda-doom) need+=("$what" freedoom) ;;
    *) echo "setup.sh: unknown set '$what'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
