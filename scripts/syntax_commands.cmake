# cmake -DCOMPILE_COMMANDS=<compile_commands.json> -DOUTPUT=<file> -DPCH_OUTPUT=<file> -P scripts/syntax_commands.cmake
# Writes, a line a source, the shell command that compiles it alone for its syntax only,
# into OUTPUT, and the commands that make the precompiled headers those use, as the default
# configure makes them, into PCH_OUTPUT (to be run first).
file(READ "${COMPILE_COMMANDS}" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(lines "")
set(pch_lines "")
foreach(index RANGE ${last})
  string(JSON entry GET "${json}" ${index})
  string(JSON source GET "${entry}" file)
  string(JSON directory GET "${entry}" directory)
  string(JSON command GET "${entry}" command)
  if(source MATCHES "cmake_pch\\.hxx\\.cxx$")
    string(APPEND pch_lines "cd '${directory}' && ${command} || { echo 'the precompiled header does not compile: ${source}'; exit 1; }\n")
  else()
    string(APPEND lines "cd '${directory}' && ${command} -fsyntax-only || { echo 'does not compile alone: ${source}'; exit 1; }\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${lines}")
file(WRITE "${PCH_OUTPUT}" "${pch_lines}")
