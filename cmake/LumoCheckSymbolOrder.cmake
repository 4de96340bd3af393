# Fails when a symbol ordering file names a symbol that the linked module does not define. The
# linker only warns about such a name (a function renamed, or given other parameters, since the
# list was made), and the function it meant falls back to where its library's objects put it.
# Run after the module's link:
#   cmake -DORDER=<ordering file> -DMODULE=<linked module> -DNM=<nm> -P LumoCheckSymbolOrder.cmake
foreach(_input ORDER MODULE NM)
  if(NOT ${_input})
    message(FATAL_ERROR "Give -D${_input}=...")
  endif()
endforeach()
execute_process(COMMAND "${NM}" --defined-only --format=posix "${MODULE}"
  OUTPUT_VARIABLE _symbols ERROR_VARIABLE _error RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${MODULE}: ${_error}")
endif()
# Each line of nm's posix format starts with the name and a space.
string(PREPEND _symbols "\n")
file(STRINGS "${ORDER}" _names)
set(_stale "")
foreach(_name IN LISTS _names)
  string(FIND "${_symbols}" "\n${_name} " _at)
  if(_at EQUAL -1)
    string(APPEND _stale "\n  ${_name}")
  endif()
endforeach()
if(_stale)
  message(FATAL_ERROR "${ORDER} names symbols that ${MODULE} does not define:${_stale}\n"
    "Run scripts/process-path-order to make the list again, or name the functions as they are now.")
endif()
