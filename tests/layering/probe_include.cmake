# One row of the layering table: compiles include_probe.cpp as the build compiles
# it for PROBE_TARGET (its command in compile_commands.json), with HEADER as its
# one include, syntax only. EXPECT "refused": the compiler must stop at the
# header, which is missing or one of the build's #error stand-ins; "allowed": it
# must compile, which shows the probe itself builds.
# cmake -DCOMMANDS=... -DPROBE_TARGET=... -DHEADER=... -DEXPECT=refused|allowed -P probe_include.cmake
# CMake writes each entry's fields a line each, "directory" before "command":
# the probe's two lines are found as text, and only they are read as JSON
# (reading every entry of the whole file as JSON took seconds a row).
# (The file's opening "[" is left out: CMake's lists would take it for a bracket.)
file(STRINGS "${COMMANDS}" lines REGEX "^[ ]*\"(directory|command)\":")
set(command "")
set(directory_line "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ ]*\"directory\":")
    set(directory_line "${line}")
  elseif(line MATCHES "^[ ]*\"command\":.*/${PROBE_TARGET}\\.dir/include_probe\\.cpp")
    string(REGEX REPLACE ",[ ]*$" "" line "${line}")
    string(REGEX REPLACE ",[ ]*$" "" directory_line "${directory_line}")
    string(JSON command GET "{${line}}" command)
    string(JSON directory GET "{${directory_line}}" directory)
    break()
  endif()
endforeach()
if(command STREQUAL "")
  message(FATAL_ERROR "no compile command for ${PROBE_TARGET} in ${COMMANDS}")
endif()

separate_arguments(arguments UNIX_COMMAND "${command}")
# The object file is not wanted: syntax only, and the probed header named.
list(FIND arguments "-o" at)
list(REMOVE_AT arguments ${at})
list(REMOVE_AT arguments ${at})
list(REMOVE_ITEM arguments "-c")
list(APPEND arguments -fsyntax-only "-DKINORU_PROBED_HEADER=<${HEADER}>")
execute_process(COMMAND ${arguments} WORKING_DIRECTORY "${directory}" RESULT_VARIABLE result
  OUTPUT_VARIABLE output ERROR_VARIABLE output)

if(EXPECT STREQUAL "refused")
  if(result EQUAL 0)
    message(FATAL_ERROR "<${HEADER}> compiles in ${PROBE_TARGET}: the layer is open")
  endif()
  if(NOT output MATCHES "No such file or directory|layering: <[^>]*> is not for this core library")
    message(FATAL_ERROR "<${HEADER}> failed in ${PROBE_TARGET} for another reason:\n${output}")
  endif()
  message(STATUS "<${HEADER}> refused in ${PROBE_TARGET}")
elseif(EXPECT STREQUAL "allowed")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "<${HEADER}> does not compile in ${PROBE_TARGET}:\n${output}")
  endif()
  message(STATUS "<${HEADER}> compiles in ${PROBE_TARGET}")
else()
  message(FATAL_ERROR "EXPECT must be refused or allowed, not '${EXPECT}'")
endif()
