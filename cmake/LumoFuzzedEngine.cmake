# The engine library of the fuzz programs, in the AddressSanitizer build with them (LUMO_FUZZERS).
#
# There the engine's libraries compile without libFuzzer's coverage: the tests render them, and the
# coverage's counters cost the factory bank's sound tests some 15 % of their time (four shards side
# by side, 374 CPU-s with them, 316 without). The one fuzz target that renders the engine
# (engine_automation) needs the counters to see which branches an input takes, so it loads a copy
# of the engine library built from the same sources with the same flags and the coverage,
# libLumoProcessorFuzzed (tests/fuzz/CMakeLists.txt); both keep the sanitizers.
#
# lumo_fuzzed_engine(SHARED_LIBRARY LIBRARIES lib...): makes SHARED_LIBRARY's copy
# SHARED_LIBRARYFuzzed and each of LIBRARIES' <lib>_fuzzed, linked to each other's copies instead
# of the originals, then takes the coverage out of the originals. Call it in the engine's folder
# once its libraries exist and before the unity batches are chosen (cmake/LumoUnity.cmake batches
# the copies as it batches the originals).
function(lumo_fuzzed_engine shared_library)
  cmake_parse_arguments(F "" "" "LIBRARIES" ${ARGN})
  if(NOT LUMO_FUZZERS)
    return()
  endif()
  set(_originals ${F_LIBRARIES} ${shared_library})
  foreach(_t IN LISTS _originals)
    if(_t STREQUAL shared_library)
      set(_copy ${_t}Fuzzed)
      add_library(${_copy} SHARED)
      set_target_properties(${_copy} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${LUMO_OUTPUT_DIR}/lib")
    else()
      set(_copy ${_t}_fuzzed)
      add_library(${_copy} STATIC)
    endif()
    get_target_property(_src_dir ${_t} SOURCE_DIR)
    get_target_property(_sources ${_t} SOURCES)
    set(_copy_sources "")
    foreach(_s IN LISTS _sources)
      get_filename_component(_abs "${_s}" ABSOLUTE BASE_DIR "${_src_dir}")
      list(APPEND _copy_sources "${_abs}")
      # A source's own settings (an AVX2 kernel's flags) are its folder's: the copy's folder takes them.
      foreach(_p COMPILE_OPTIONS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(_v "${_abs}" DIRECTORY "${_src_dir}" ${_p})
        if(_v)
          set_source_files_properties("${_abs}" PROPERTIES ${_p} "${_v}")
        endif()
      endforeach()
    endforeach()
    set_property(TARGET ${_copy} PROPERTY SOURCES ${_copy_sources})
    foreach(_p COMPILE_OPTIONS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES LINK_OPTIONS LINK_DEPENDS
               INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_DEFINITIONS INTERFACE_INCLUDE_DIRECTORIES
               LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_v ${_t} ${_p})
      if(NOT _v)
        continue()
      endif()
      if(_p MATCHES "LINK_LIBRARIES$")
        set(_mapped "")
        foreach(_item IN LISTS _v)
          foreach(_lib IN LISTS F_LIBRARIES)
            if(_item STREQUAL _lib)
              set(_item ${_lib}_fuzzed)
            elseif(_item STREQUAL "$<LINK_ONLY:${_lib}>")
              set(_item "$<LINK_ONLY:${_lib}_fuzzed>")
            endif()
          endforeach()
          list(APPEND _mapped "${_item}")
        endforeach()
        set(_v "${_mapped}")
      endif()
      set_property(TARGET ${_copy} PROPERTY ${_p} "${_v}")
    endforeach()
  endforeach()
  foreach(_t IN LISTS _originals)
    target_compile_options(${_t} PRIVATE -fno-sanitize=fuzzer-no-link)
  endforeach()
endfunction()
