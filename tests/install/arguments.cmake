# SPDX-License-Identifier: GPL-2.0-or-later
# Runs PROGRAM (named NAME, version VERSION) with arguments and checks the exit
# status and both streams. Every run is on no drive and no terminal
# (VORUN_DRIVES maps every letter from C: up to a missing directory, so none
# is left for the working directory; TERM is dumb, standard input is empty):
# the arguments must be dealt with before either is touched.

set(every_letter_missing "")
foreach(letter C D E F G H I J K L M N O P Q R S T U V W X Y Z)
  string(APPEND every_letter_missing "${letter}=/nonexistent-vorun-drive\;")
endforeach()
set(no_drive_no_terminal ${CMAKE_COMMAND} -E env "VORUN_DRIVES=${every_letter_missing}" TERM=dumb)

# run(<case> <expected status> <stdout regex> <stderr regex> [args...])
function(run case status out_regex err_regex)
  execute_process(COMMAND ${no_drive_no_terminal} ${PROGRAM} ${ARGN}
    RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err INPUT_FILE /dev/null)
  set(problems "")
  if(NOT got STREQUAL status)
    string(APPEND problems "  status ${got}, expected ${status}\n")
  endif()
  if(NOT out MATCHES "${out_regex}")
    string(APPEND problems "  stdout does not match '${out_regex}'\n")
  endif()
  if(NOT err MATCHES "${err_regex}")
    string(APPEND problems "  stderr does not match '${err_regex}'\n")
  endif()
  if(problems)
    message(SEND_ERROR "${NAME} ${ARGN} (${case}):\n${problems}stdout:\n${out}\nstderr:\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# A usage must fit one screen: at most 24 lines of at most 80 columns.
function(check_one_screen text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH lines count)
  if(count GREATER 24)
    message(SEND_ERROR "${NAME} --help: ${count} lines, more than a screen's 24")
  endif()
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" width)
    if(width GREATER 80)
      message(SEND_ERROR "${NAME} --help: a line of ${width} columns: '${line}'")
    endif()
  endforeach()
endfunction()

string(REPLACE "." "\\." version_regex "${VERSION}")
set(version_line "^${NAME} ${version_regex}\n$")

if(NAME STREQUAL "vorun")
  run(help 0 "^Usage: vorun " "^$" --help)
  check_one_screen("${out}")
  foreach(word DOOM\\.EXE VORUN_DRIVES COMSPEC TERM Tab F6 Escape Ctrl\\+C)
    if(NOT out MATCHES "${word}")
      message(SEND_ERROR "vorun --help does not mention ${word}")
    endif()
  endforeach()
  run(version 0 "${version_line}" "^$" --version)
  run("the first of two known arguments" 0 "^Usage: vorun " "^$" --help --version)

  set(hint "Try 'vorun --help'\\.\n$")
  run("an unknown switch" 2 "^$" "^vorun: unknown argument '--bogus'\n${hint}" --bogus)
  run("a word" 2 "^$" "^vorun: unknown argument 'doom'\n${hint}" doom)
  run("a short option" 2 "^$" "^vorun: unknown argument '-h'\n${hint}" -h)
  # Nothing is acted on when anything is not understood.
  run("a known and an unknown argument" 2 "^$" "^vorun: unknown argument 'extra'\n${hint}"
      --help extra)

  # The same setting without arguments does reach the drives, and fails there.
  run("no arguments, no drive" 1 "^$" "VORUN_DRIVES")
else()
  run(help 0 "^Usage: vorun-command /C LINE\n" "^$" --help)
  check_one_screen("${out}")
  run(version 0 "${version_line}" "^$" --version)
  # A line after /C is a command line, even one that reads like a switch.
  run("--help as a command line" 1 "^$" "Bad command or file name" /C --help)
  run("no /C" 2 "^$" "^usage: vorun-command /C LINE\n$" --version extra)
  run("no arguments" 2 "^$" "^usage: vorun-command /C LINE\n$")
endif()

# A full disk is not a success.
execute_process(COMMAND ${no_drive_no_terminal} ${PROGRAM} --version
  RESULT_VARIABLE got ERROR_VARIABLE err OUTPUT_FILE /dev/full)
if(NOT got EQUAL 1 OR NOT err MATCHES "^${NAME}: cannot write to standard output\n$")
  message(SEND_ERROR "${NAME} --version > /dev/full: status ${got}, stderr '${err}'")
endif()
