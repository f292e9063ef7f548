# cmake -DCOMPILE_COMMANDS=<compile_commands.json> -DOUTPUT=<file> -P scripts/syntax_commands.cmake
# Writes, a line a source, the shell command that compiles it alone for its syntax only,
# without its precompiled header (scripts/check_includes.sh says why). The precompiled
# headers' own sources are left out.
file(READ "${COMPILE_COMMANDS}" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(lines "")
foreach(index RANGE ${last})
  string(JSON entry GET "${json}" ${index})
  string(JSON source GET "${entry}" file)
  if(source MATCHES "cmake_pch\\.hxx\\.cxx$")
    continue()
  endif()
  string(JSON directory GET "${entry}" directory)
  string(JSON command GET "${entry}" command)
  string(REGEX REPLACE " -Winvalid-pch -include [^ ]*cmake_pch\\.hxx" "" command "${command}")
  string(APPEND lines "cd '${directory}' && ${command} -fsyntax-only || { echo 'does not compile alone: ${source}'; exit 1; }\n")
endforeach()
file(WRITE "${OUTPUT}" "${lines}")
