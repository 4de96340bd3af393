# The engine library the engine's fuzz program renders has libFuzzer's edge counters for the
# engine's own code, and the one the tests render has none: the tests' one holds only those of the
# libraries both link (the XML reader), so the fuzz program's holds more.
# Usage: cmake -DFUZZED=<path> -DTESTED=<path> -DREADELF=<readelf> -P CheckEngineCoverage.cmake
function(_counters library out)
  execute_process(COMMAND "${READELF}" -S -W "${library}" OUTPUT_VARIABLE _sections RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${library}")
  endif()
  # [nr] name type address offset size: one counter a byte.
  if(NOT _sections MATCHES "__sancov_cntrs +[A-Z]+ +[0-9a-f]+ +[0-9a-f]+ +([0-9a-f]+)")
    set(${out} 0 PARENT_SCOPE)
    return()
  endif()
  math(EXPR _count "0x${CMAKE_MATCH_1}")
  set(${out} ${_count} PARENT_SCOPE)
endfunction()
_counters("${FUZZED}" _fuzzed)
_counters("${TESTED}" _tested)
message(STATUS "edge counters: ${_fuzzed} in ${FUZZED}, ${_tested} in ${TESTED}")
if(NOT _fuzzed GREATER _tested)
  message(FATAL_ERROR "the fuzz program's engine has no more edge counters (${_fuzzed}) than the tests' (${_tested})")
endif()
