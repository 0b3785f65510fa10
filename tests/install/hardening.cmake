# SPDX-License-Identifier: GPL-2.0-or-later
# The programs carry the hardening of Debian's hardening=+all, as the build
# adds it in every build type but Debug: PIE, relro, bind now, a stack
# protector and fortified libc calls. READELF reads them; PROGRAMS is a list separated by "|".
string(REPLACE "|" ";" programs "${PROGRAMS}")
# What readelf shows of each, and what it is called when it is missing.
set(checks
  "Type: +DYN" "PIE"
  "GNU_RELRO" "relro"
  "BIND_NOW" "bind now"
  "__stack_chk_fail" "stack protector"
  "__[a-z]+_chk" "fortified functions")
foreach(program IN LISTS programs)
  if(NOT EXISTS "${program}")
    message(SEND_ERROR "no program ${program}")
    continue()
  endif()
  execute_process(COMMAND ${READELF} -h -l -d --dyn-syms -W ${program} OUTPUT_VARIABLE elf)
  set(missing "")
  foreach(i RANGE 0 8 2)
    math(EXPR name "${i} + 1")
    list(GET checks ${i} pattern)
    list(GET checks ${name} what)
    if(NOT elf MATCHES "${pattern}")
      list(APPEND missing "${what}")
    endif()
  endforeach()
  if(missing)
    message(SEND_ERROR "${program} lacks: ${missing}")
  endif()
endforeach()
