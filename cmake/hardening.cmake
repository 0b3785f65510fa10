# SPDX-License-Identifier: GPL-2.0-or-later
# The hardening that Debian's packages get from `hardening=+all`, added by the
# build itself so that no build needs dpkg-buildflags for it: fortified libc
# calls, a strong stack protector, format strings checked, a position-
# independent program, and relocations read-only after start (relro, bind
# now). The build type keeps its own -O level (fortify needs one above 0).
#
# Not in Debug, where -O0 leaves nothing to fortify, and not in the sanitizer
# build, whose runtime checks the same faults its own way and would be
# disturbed by the fortified calls.
include(CheckPIESupported)

if(NOT VORUN_SANITIZE)
  set(not_debug "$<NOT:$<CONFIG:Debug>>")
  # A fortify level the user chose (in CXXFLAGS, say) is kept.
  if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CPP_FLAGS}" MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions("$<${not_debug}:_FORTIFY_SOURCE=2>")
  endif()
  add_compile_options(
    "$<${not_debug}:-fstack-protector-strong>"
    "$<${not_debug}:-Wformat>"
    "$<${not_debug}:-Werror=format-security>")
  add_link_options("$<${not_debug}:LINKER:-z,relro>" "$<${not_debug}:LINKER:-z,now>")
  check_pie_supported(LANGUAGES CXX)
  if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  endif()
endif()
