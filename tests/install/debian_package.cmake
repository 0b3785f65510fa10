# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package into OUT and checks its control fields and files.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD}/CPackConfig.cmake -G DEB -B ${OUT}
  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed:\n${log}")
endif()
file(GLOB packages ${OUT}/vorun_${VERSION}_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one vorun_${VERSION}_ARCH.deb in ${OUT}, found '${packages}'")
endif()

function(field name regex)
  execute_process(COMMAND ${DPKG_DEB} --field ${packages} ${name} OUTPUT_VARIABLE value)
  if(NOT value MATCHES "${regex}")
    message(SEND_ERROR "${name}: '${value}' does not match '${regex}'")
  endif()
endfunction()
field(Package "^vorun\n$")
field(Version "^${VERSION}\n$")
field(Section "^games\n$")
field(Maintainer "<.+@.+>")
field(Description "^text-mode front end for DOOM\n .*DOOM\\.EXE")
# What the programs link, as dpkg-shlibdeps found it (libstdc++ and libgcc
# are linked in statically, so they are no dependency).
foreach(library libc6 libncursesw6 libtinfo6)
  field(Depends "(^|, )${library} ")
endforeach()
field(Suggests "^dosbox, chocolate-doom \\| crispy-doom \\| prboom-plus\n$")

execute_process(COMMAND ${DPKG_DEB} --contents ${packages} OUTPUT_VARIABLE contents)
foreach(file usr/games/vorun usr/games/vorun-command usr/games/vorun-make-game-dir
             usr/share/man/man6/vorun\\.6\\.gz usr/share/man/man6/vorun-command\\.6\\.gz
             usr/share/man/man6/vorun-make-game-dir\\.6\\.gz
             usr/share/doc/vorun/copyright usr/share/doc/vorun/changelog\\.gz)
  if(NOT contents MATCHES " \\./${file}\n")
    message(SEND_ERROR "the package holds no /${file}:\n${contents}")
  endif()
endforeach()
if(contents MATCHES " \\./usr/bin/")
  message(SEND_ERROR "the package installs into /usr/bin, not /usr/games:\n${contents}")
endif()

# The changelog's top entry is this version, as Debian's tools read it.
set(unpacked ${OUT}/unpacked)
execute_process(COMMAND ${DPKG_DEB} -x ${packages} ${unpacked})
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
if(DPKG_PARSECHANGELOG)
  execute_process(COMMAND gzip -dc ${unpacked}/usr/share/doc/vorun/changelog.gz
    OUTPUT_FILE ${OUT}/changelog)
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${OUT}/changelog -S Version
    OUTPUT_VARIABLE changelog_version RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT changelog_version STREQUAL "${VERSION}\n")
    message(SEND_ERROR "the changelog's top entry is '${changelog_version}' (${err}), not ${VERSION}")
  endif()
endif()
