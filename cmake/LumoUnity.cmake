# Unity builds: each library and test executable compiles its sources in batches, one translation
# unit a batch, so that the headers they share (the standard library, JUCE, boost, the controller's
# and the UI library's own) are parsed once a batch instead of once a file.
#
# The batch files include their sources by paths relative to the source tree (CMake's own unity
# files name them by absolute paths): the same batch then has the same text in every clone and
# worktree, and the compiler cache hits across them.
#
# A source stays out of the batches when it has compile settings of its own (a file built for
# AVX2, say), or when it is marked SKIP_UNITY_BUILD_INCLUSION because it cannot share a unit with
# others. A target stays whole with the target property LUMO_NO_UNITY.
#
# The engine library's code (engine/, processorsdk/, basictools/) is batched like the rest: its
# renders are the same bit for bit as those of a library built one unit a file, and its speed the
# same within the engine benchmark's spread (docs/building-and-testing.md). Its kernels built for
# SSE4.1 or AVX2 keep their units for their flags, and the SSE2 form of the line lanes its own
# beside its AVX2 form (engine/voices/CMakeLists.txt).

option(LUMO_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
# Batches of 16 sources: the headers they share are parsed, and the templates they share
# instantiated, once for 16 sources instead of 8 (docs/building-and-testing.md say what it saved).
set(_lumo_batch_help "Sources per unity batch (16; the build folders made before it had 8)")
get_property(_lumo_batch_old_help CACHE LUMO_UNITY_BATCH_SIZE PROPERTY HELPSTRING)
if(_lumo_batch_old_help STREQUAL "Sources per unity batch" AND LUMO_UNITY_BATCH_SIZE STREQUAL "8")
  # A build folder's earlier default, not a choice: it takes the new one.
  set(LUMO_UNITY_BATCH_SIZE 16 CACHE STRING "${_lumo_batch_help}" FORCE)
endif()
set(LUMO_UNITY_BATCH_SIZE 16 CACHE STRING "${_lumo_batch_help}")

# The sources of target that may go into batches (relative to the source tree), or nothing.
function(_lumo_unity_sources target out_batched out_kept)
  set(${out_batched} "" PARENT_SCOPE)
  get_target_property(_type ${target} TYPE)
  if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$")
    return()
  endif()
  get_target_property(_imported ${target} IMPORTED)
  get_target_property(_skip ${target} LUMO_NO_UNITY)
  get_target_property(_src_dir ${target} SOURCE_DIR)
  if(_imported OR _skip)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  set(_kept "")
  set(_batched "")
  foreach(_s IN LISTS _sources)
    if(_s MATCHES "\\$<" OR NOT _s MATCHES "\\.cpp$")
      list(APPEND _kept "${_s}")
      continue()
    endif()
    get_filename_component(_abs "${_s}" ABSOLUTE BASE_DIR "${_src_dir}")
    file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${_abs}")
    set(_own_settings FALSE)
    foreach(_p COMPILE_OPTIONS COMPILE_FLAGS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES
               SKIP_UNITY_BUILD_INCLUSION GENERATED)
      get_source_file_property(_v "${_abs}" DIRECTORY "${_src_dir}" ${_p})
      if(_v)
        set(_own_settings TRUE)
      endif()
    endforeach()
    if(_own_settings OR _rel MATCHES "^\\.\\.")
      list(APPEND _kept "${_s}")
    else()
      list(APPEND _batched "${_rel}")
    endif()
  endforeach()
  list(LENGTH _batched _count)
  if(_count LESS 2)
    return()
  endif()
  set(${out_batched} "${_batched}" PARENT_SCOPE)
  set(${out_kept} "${_kept}" PARENT_SCOPE)
endfunction()

function(_lumo_unity_collect dir out)
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    _lumo_unity_collect("${_d}" _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} "${_targets}" PARENT_SCOPE)
endfunction()

# Batches the sources of every target defined under the source tree (call it once all targets
# exist). cmake/unity_batches.py chooses the batches.
function(lumo_unity_build_all)
  if(NOT LUMO_UNITY_BUILD)
    return()
  endif()
  find_program(LUMO_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  _lumo_unity_collect("${PROJECT_SOURCE_DIR}" _targets)
  set(_manifest "")
  set(_unity_targets "")
  foreach(_t IN LISTS _targets)
    _lumo_unity_sources(${_t} _batched _kept)
    if(_batched)
      get_target_property(_bin_dir ${_t} BINARY_DIR)
      string(APPEND _manifest "${_t}\t${_bin_dir}/unity\t${_batched}\n")
      list(APPEND _unity_targets ${_t})
      set(_kept_${_t} "${_kept}")
    endif()
  endforeach()
  set(_manifest_file "${PROJECT_BINARY_DIR}/unity/targets.txt")
  set(_result_file "${PROJECT_BINARY_DIR}/unity/batches.cmake")
  file(CONFIGURE OUTPUT "${_manifest_file}" CONTENT "${_manifest}" @ONLY)
  execute_process(
    COMMAND ${LUMO_DEBIAN_PYTHON} "${PROJECT_SOURCE_DIR}/cmake/unity_batches.py" "${_manifest_file}"
            "${PROJECT_SOURCE_DIR}" "${_result_file}" ${LUMO_UNITY_BATCH_SIZE}
    RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "cmake/unity_batches.py failed")
  endif()
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/cmake/unity_batches.py")
  include("${_result_file}")
  foreach(_t IN LISTS _unity_targets)
    set(_alone "")
    foreach(_s IN LISTS LUMO_ALONE_${_t})
      list(APPEND _alone "${PROJECT_SOURCE_DIR}/${_s}")
    endforeach()
    set_property(TARGET ${_t} PROPERTY SOURCES ${_kept_${_t}} ${_alone} ${LUMO_UNITY_${_t}})
    target_include_directories(${_t} PRIVATE "${PROJECT_SOURCE_DIR}")
  endforeach()
endfunction()
