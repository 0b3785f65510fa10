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
foreach(file usr/bin/vorun usr/bin/vorun-command usr/share/man/man1/vorun\\.1\\.gz
             usr/share/man/man1/vorun-command\\.1\\.gz)
  if(NOT contents MATCHES " \\./${file}\n")
    message(SEND_ERROR "the package holds no /${file}:\n${contents}")
  endif()
endforeach()
