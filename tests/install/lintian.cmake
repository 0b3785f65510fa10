# SPDX-License-Identifier: GPL-2.0-or-later
# Debian's own check of the package that debian_package built into OUT: no
# error and no warning, pedantic tags included, with no override. Info tags
# are allowed (the devparm question's "commnad" is the game's own text).
file(GLOB packages ${OUT}/vorun_*.deb)
if(NOT packages)
  message(FATAL_ERROR "no package in ${OUT}: debian_package did not build it")
endif()
execute_process(COMMAND ${LINTIAN} --pedantic --no-override --fail-on error,warning,pedantic
                        ${packages}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("lintian --pedantic ${packages}:\n${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian found faults in the package (status ${status})")
endif()
