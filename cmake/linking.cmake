# SPDX-License-Identifier: GPL-2.0-or-later
# How the two programs are linked, so that a start costs what it must. vorun
# starts vorun-command twice before its first frame, so every process start
# counts three times. Measured on the development machine (bench/exec_cost,
# bench/first_frame; the figures are in the README):
#
# - libstdc++ and libgcc linked in: no loading and relocating of libstdc++.so
#   (and its own start-up) in each process, and only the parts of it that are
#   used end up mapped; the largest gain by far.
# - --gc-sections drops the unused parts of the static libstdc++ (built with
#   a section per function) and of the program's own code (built so too, in
#   CMakeLists.txt) from the image: less to map and page in. vorun's text
#   went from 1.18 MB to 0.62 MB and its VmHWM at the first frame from 3.5
#   to 3.2 MiB once its own code had a section per function.
# - pack-relative-relocs (DT_RELR, binutils 2.38, glibc 2.36) packs the
#   relative relocations of a position-independent program into a few words.
# - -z now: with libstdc++ inside, few symbols are left to bind, so binding
#   them all at start costs next to nothing and gives a read-only GOT.
#
# Left as they are: ncurses and libc stay shared, so that the user's updates
# of them (terminfo handling, security fixes) reach vorun and the locale and
# terminfo are found as every other program finds them. A static ncurses
# measured about 0.3 ms faster at the first frame (README), not worth
# freezing the terminal library into the program. --as-needed and --hash-style=gnu are the compiler's
# defaults already, -O1 and lazy binding measured no different.
#
# The sanitizers need the shared runtime libraries, so a sanitized build
# links libstdc++ as usual.
include(CheckLinkerFlag)

function(vorun_lean_link)
    set(options -Wl,--gc-sections -Wl,-z,now)
    if(NOT VORUN_SANITIZE)
        list(APPEND options -static-libstdc++ -static-libgcc)
    endif()
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" VORUN_LINKER_HAS_RELR)
    if(VORUN_LINKER_HAS_RELR)
        list(APPEND options -Wl,-z,pack-relative-relocs)
    endif()
    foreach(program IN ITEMS ${ARGN})
        if(TARGET ${program})
            target_link_options(${program} PRIVATE ${options})
        endif()
    endforeach()
endfunction()

vorun_lean_link(vorun vorun-command)
