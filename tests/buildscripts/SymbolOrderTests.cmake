cmake_minimum_required(VERSION 3.22)

# The check of the module's symbol ordering file (cmake/LumoCheckSymbolOrder.cmake): the file as it
# is names only symbols of the linked module; a copy with a name the module does not define (the
# controller's block note as it was before it took the block) fails, naming it; and the build runs
# the check when it links the module. Run with -DSOURCE_DIR=<project> -DBUILD_DIR=<build>
# -DORDER=<ordering file> -DMODULE=<linked module> -DNM=<nm> -DNINJA=<ninja> -DWORK=<scratch folder>.
set(_check "${SOURCE_DIR}/cmake/LumoCheckSymbolOrder.cmake")
function(run_check order out_result out_error)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DORDER=${order}" "-DMODULE=${MODULE}" "-DNM=${NM}" -P "${_check}"
    RESULT_VARIABLE _result ERROR_VARIABLE _error OUTPUT_QUIET)
  set(${out_result} "${_result}" PARENT_SCOPE)
  set(${out_error} "${_error}" PARENT_SCOPE)
endfunction()

run_check("${ORDER}" _result _error)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "The ordering file fails its check:\n${_error}")
endif()

set(_stale_name "_ZN7Corvane10VodizivUdo14BaseController25NoteBlockForMessageThreadEv")
file(REMOVE_RECURSE "${WORK}")
file(READ "${ORDER}" _names)
file(WRITE "${WORK}/stale.order" "${_names}${_stale_name}\n")
run_check("${WORK}/stale.order" _result _error)
if(_result EQUAL 0)
  message(FATAL_ERROR "A name the module does not define passes the check")
endif()
string(FIND "${_error}" "${_stale_name}" _named)
if(_named EQUAL -1)
  message(FATAL_ERROR "The check fails without naming the stale symbol:\n${_error}")
endif()
file(REMOVE_RECURSE "${WORK}")

execute_process(COMMAND "${NINJA}" -C "${BUILD_DIR}" -t commands lumo_vst3
  OUTPUT_VARIABLE _commands RESULT_VARIABLE _result ERROR_VARIABLE _error)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "ninja does not list the module's commands: ${_error}")
endif()
string(FIND "${_commands}" "LumoCheckSymbolOrder.cmake" _runs)
if(_runs EQUAL -1)
  message(FATAL_ERROR "The module's link does not run the ordering file's check")
endif()
