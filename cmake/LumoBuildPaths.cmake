# Paths given to the code as compile definitions: NAME="<source or build folder>/..." or
# NAME="$<TARGET_FILE:...>" (where the tests find the tree, their data, the built bundle, the tools
# they start). As literals they differ between clones, and every unit compiled with one, some 70 of
# the test units with the largest ones among them, missed the compiler cache in every new clone (CI,
# each worktree), although nothing in it had changed. lumo_build_paths_all() turns each into a call,
# NAME=lumo_build_path("NAME"), declared in cmake/LumoBuildPaths.h (on the command line, or in the
# precompiled header where the target has one: cmake/LumoPch.cmake) and answered by one small unit
# of the build's own, lumo_build_paths, which alone holds the paths. The values are the same
# strings as before, now read at run time.

# TRUE in out when value (a definition's value without its quotes) names a file of this clone.
function(_lumo_build_path_value value out)
  set(_result FALSE)
  if(value MATCHES "^\\$<TARGET_FILE(_DIR)?:")
    set(_result TRUE)
  else()
    foreach(_root "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
      string(LENGTH "${_root}/" _length)
      string(SUBSTRING "${value}/" 0 ${_length} _start)
      if(_start STREQUAL "${_root}/")
        set(_result TRUE)
      endif()
    endforeach()
  endif()
  set(${out} ${_result} PARENT_SCOPE)
endfunction()

# Call once all targets exist, before the precompiled headers (cmake/LumoPch.cmake).
function(lumo_build_paths_all)
  set(_header "${PROJECT_SOURCE_DIR}/cmake/LumoBuildPaths.h")
  # The declaration, for the C++ units of a target without a precompiled header (the consuming
  # target's, for a definition it takes from a library's interface).
  set(_declare "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<BOOL:$<TARGET_PROPERTY:PRECOMPILE_HEADERS_REUSE_FROM>>>>:SHELL:-include ${_header}>")
  _lumo_unity_collect("${PROJECT_SOURCE_DIR}" _targets)   # cmake/LumoUnity.cmake
  set(_keys "")
  set(_table "")
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "UTILITY" OR _t STREQUAL "lumo_build_paths")
      continue()
    endif()
    foreach(_scope PRIVATE INTERFACE)
      if(_scope STREQUAL "PRIVATE")
        if(_type STREQUAL "INTERFACE_LIBRARY")
          continue()
        endif()
        set(_property COMPILE_DEFINITIONS)
      else()
        set(_property INTERFACE_COMPILE_DEFINITIONS)
      endif()
      get_target_property(_defs ${_t} ${_property})
      if(NOT _defs)
        continue()
      endif()
      set(_kept "")
      set(_changed FALSE)
      foreach(_d IN LISTS _defs)
        if(_d MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=\"(.*)\"$")
          set(_name "${CMAKE_MATCH_1}")
          set(_value "${CMAKE_MATCH_2}")
          _lumo_build_path_value("${_value}" _is_path)
          if(_is_path)
            # One key per name and value: the same name with another value gets a key of its own.
            set(_key "${_name}")
            set(_n 1)
            while(_key IN_LIST _keys AND NOT _LUMO_BUILD_PATH_${_key} STREQUAL _value)
              math(EXPR _n "${_n} + 1")
              set(_key "${_name}_${_n}")
            endwhile()
            if(NOT _key IN_LIST _keys)
              list(APPEND _keys "${_key}")
              set(_LUMO_BUILD_PATH_${_key} "${_value}")
              string(APPEND _table "        {\"${_key}\", \"${_value}\"},\n")
            endif()
            list(APPEND _kept "${_name}=lumo_build_path(\"${_key}\")")
            set(_changed TRUE)
            continue()
          endif()
        endif()
        list(APPEND _kept "${_d}")
      endforeach()
      if(NOT _changed)
        continue()
      endif()
      set_property(TARGET ${_t} PROPERTY ${_property} "${_kept}")
      if(NOT TARGET lumo_build_paths)
        add_library(lumo_build_paths STATIC "${PROJECT_BINARY_DIR}/build-paths/lumo_build_paths.cpp")
        set_target_properties(lumo_build_paths PROPERTIES LUMO_NO_UNITY TRUE)
      endif()
      target_link_libraries(${_t} ${_scope} lumo_build_paths)
      target_compile_options(${_t} ${_scope} "${_declare}")
      # A source of the target compiled without its precompiled header declares it itself.
      if(_scope STREQUAL "PRIVATE")
        get_target_property(_sources ${_t} SOURCES)
        get_target_property(_dir ${_t} SOURCE_DIR)
        foreach(_s IN LISTS _sources)
          get_property(_skip SOURCE "${_s}" DIRECTORY "${_dir}" PROPERTY SKIP_PRECOMPILE_HEADERS)
          if(_skip AND _s MATCHES "\\.(cpp|cc|cxx)$")
            set_property(SOURCE "${_s}" TARGET_DIRECTORY ${_t} APPEND PROPERTY COMPILE_OPTIONS
              "SHELL:-include ${_header}")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
  if(TARGET lumo_build_paths)
    file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/build-paths/lumo_build_paths.cpp" CONTENT
"// Made by the build (cmake/LumoBuildPaths.cmake): the paths of this build its programs are given.
#include \"cmake/LumoBuildPaths.h\"

#include <cstdlib>
#include <cstring>

extern \"C\" const char* lumo_build_path(const char* inName)
{
    static const struct
    {
        const char* name;
        const char* path;
    } kPaths[] = {
${_table}    };
    for (const auto& entry : kPaths)
    {
        if (std::strcmp(entry.name, inName) == 0)
            return entry.path;
    }
    std::abort();
}
")
    target_include_directories(lumo_build_paths PRIVATE "${PROJECT_SOURCE_DIR}")
  endif()
endfunction()
