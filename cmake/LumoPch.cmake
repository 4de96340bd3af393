# Precompiled headers: the headers most units parse (the standard library's, JUCE's user-interface
# modules, GoogleTest) are compiled once a build and loaded by every unit that needs them. A few
# headers serve all targets, each made by a small target of its own with the flags of its users:
#   lumo_pch_lib       the libraries without JUCE (the standard library's headers);
#   lumo_pch_ui        the libraries that link JUCE;
#   lumo_pch_test      the test executables without JUCE;
#   lumo_pch_ui_test   the test executables with JUCE;
#   lumo_pch_*_unfuzzed, lumo_pch_*_unoptimised   in the AddressSanitizer build, the first two for
#                      the libraries compiled without the fuzzers' coverage or unoptimised
#                      (cmake/LumoBuild.cmake: lumo_unfuzzed_code_all);
#   lumo_pch_*test_measuring   in the AddressSanitizer build, the test executables marked MEASURING
#                      (optimised as the libraries are: cmake/LumoBuild.cmake, lumo_add_test).
# POCO's users compile with its definitions (the large-file and thread-safe selections of the C
# library, which g++'s _GNU_SOURCE selects already, and POCO's own), which a header must have been
# made with: every target with a header gets them, so that one header of each kind serves the
# targets with POCO and without (a second header of each kind for POCO's users cost some 50 CPU-s
# and 1.5 GB). The engine library's code (engine/, basictools/, processorsdk/, kept as it compares
# with earlier builds) and the tools compile without one. A source
# that sets a JUCE option before its includes is marked SKIP_PRECOMPILE_HEADERS where it is listed.
#
# With ccache, the header's users hit the cache in another clone only if the header itself does
# (the compiler writes a different file each time): scripts/cache-settings sets the sloppiness
# ccache needs for them (pch_defines, time_macros, include_file_mtime, include_file_ctime). clang's
# headers are made from a unit of the same path in every clone (cmake/lumo-pch-launcher.sh): ccache
# preprocesses a unit that misses its direct mode, and clang then includes that unit.

option(LUMO_PRECOMPILED_HEADERS "Compile the common headers once" ON)

set(_lumo_pch_std <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <deque> <filesystem>
  <fstream> <functional> <list> <map> <memory> <mutex> <optional> <random> <set> <sstream> <string>
  <string_view> <thread> <unordered_map> <utility> <variant> <vector>)
# With JUCE: its user-interface modules and the headers most of the UI library's units parse
# through its own (the signals of DeclarativeUI/Signals, the XML reader, the hash maps), some 200 to
# 300 units each.
set(_lumo_pch_juce <juce_gui_basics/juce_gui_basics.h> <juce_opengl/juce_opengl.h>
  <boost/signals2/signal.hpp> <boost/any.hpp> <rapidxml/rapidxml.hpp> <tsl/robin_map.h>)
set(_lumo_pch_gtest <gtest/gtest.h> <gmock/gmock.h>)

# TRUE in out when target's compile settings come from lib: it links lib, directly or through the
# interfaces of what it links. What a library links privately reaches its own units only.
function(_lumo_links target lib out)
  _lumo_links_through(${target} ${lib} TRUE _result)
  set(${out} ${_result} PARENT_SCOPE)
endfunction()

# The same, for a target linked (own TRUE: the target itself, whose private links count) or for
# a dependency (own FALSE: only its interface).
function(_lumo_links_through target lib own out)
  set(_key _LUMO_LINKS_${target}_${lib}_${own})
  get_property(_known GLOBAL PROPERTY ${_key} SET)
  if(_known)
    get_property(_result GLOBAL PROPERTY ${_key})
    set(${out} ${_result} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY ${_key} FALSE)   # cuts cycles
  set(_result FALSE)
  get_target_property(_type ${target} TYPE)
  set(_deps "")
  if(own AND NOT _type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_direct ${target} LINK_LIBRARIES)
    if(_direct)
      list(APPEND _deps ${_direct})
    endif()
  endif()
  get_target_property(_interface ${target} INTERFACE_LINK_LIBRARIES)
  if(_interface)
    list(APPEND _deps ${_interface})
  endif()
  foreach(_d IN LISTS _deps)
    if(_d MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    if(_d STREQUAL lib)
      set(_result TRUE)
      break()
    endif()
    if(TARGET ${_d})
      get_target_property(_imported ${_d} IMPORTED)
      if(NOT _imported)
        _lumo_links_through(${_d} ${lib} FALSE _sub)
        if(_sub)
          set(_result TRUE)
          break()
        endif()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY ${_key} ${_result})
  set(${out} ${_result} PARENT_SCOPE)
endfunction()

# A target whose only work is the precompiled header of its kind.
function(_lumo_pch_target name kind)
  set(_dir "${PROJECT_BINARY_DIR}/pch")
  if(kind STREQUAL "library")
    file(CONFIGURE OUTPUT "${_dir}/${name}.cpp" CONTENT "// The precompiled header's own unit.\n" @ONLY)
    add_library(${name} STATIC "${_dir}/${name}.cpp")
  else()
    file(CONFIGURE OUTPUT "${_dir}/${name}.cpp" CONTENT "int main() { return 0; }\n" @ONLY)
    add_executable(${name} "${_dir}/${name}.cpp")
    # The flags of the test executables (lumo_add_test).
    target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:${LUMO_TEST_OPT_FLAGS}>"
      ${LUMO_TEST_COVERAGE_FLAGS})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
  endif()
  set_target_properties(${name} PROPERTIES LUMO_NO_UNITY TRUE)
  if(LUMO_CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang's header and its users name the cloned files in their dependencies (cmake/lumo-pch-deps.sh).
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER
      "${PROJECT_SOURCE_DIR}/cmake/lumo-pch-deps.sh;${PROJECT_SOURCE_DIR}/cmake/lumo-pch-launcher.sh;${LUMO_CCACHE}")
  elseif(LUMO_CCACHE)
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER
      "${PROJECT_SOURCE_DIR}/cmake/lumo-pch-launcher.sh;${LUMO_CCACHE}")
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang's driver, too, loads a header's old output for it (below).
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER
      "${PROJECT_SOURCE_DIR}/cmake/lumo-pch-launcher.sh")
  endif()
endfunction()

# clang: the header is named by the driver's -include, which loads the .pch beside it, as GCC's
# form does (CMake's own form passes the paths behind -Xclang, where ccache leaves them absolute:
# no unit would hit the cache in another clone). The header holds the files it was made from, so
# that one taken from the cache serves a clone in which the folder that made it is gone.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -emit-pch -Xclang -fmodules-embed-all-files -include <PCH_HEADER> -x c++-header)
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
endif()

# Gives every library and test executable its precompiled header (call it once
# all targets exist, after the unity batches).
function(lumo_precompiled_headers_all)
  get_property(_tests GLOBAL PROPERTY LUMO_TEST_TARGETS)
  if(NOT LUMO_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    return()
  endif()
  _lumo_unity_collect("${PROJECT_SOURCE_DIR}" _targets)
  # POCO's definitions, for every target with a header and the headers themselves.
  set(_poco_defs "")
  if(NOT TARGET Poco::Foundation)   # found in the folders that use it
    find_package(Poco QUIET COMPONENTS Foundation)
  endif()
  if(TARGET Poco::Foundation)
    get_target_property(_poco_defs Poco::Foundation INTERFACE_COMPILE_DEFINITIONS)
    if(NOT _poco_defs)
      set(_poco_defs "")
    endif()
  endif()
  set(_made "")
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    get_target_property(_src_dir ${_t} SOURCE_DIR)
    file(RELATIVE_PATH _target_dir "${PROJECT_SOURCE_DIR}" "${_src_dir}")
    if(_t STREQUAL "lumo_juce" OR _target_dir MATCHES "^(engine|basictools|processorsdk)(/|$)")
      continue()
    endif()
    set(_juce FALSE)
    if(TARGET lumo_juce)
      _lumo_links(${_t} lumo_juce _juce)
    endif()
    # The headers are C++ ones: a target with C sources keeps compiling without.
    get_target_property(_sources ${_t} SOURCES)
    if(_sources MATCHES "\\.c(;|$)")
      continue()
    endif()
    if(_t IN_LIST _tests)
      set(_kind test)
    elseif(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      set(_kind library)
    else()
      continue()
    endif()
    set(_pch lumo_pch)
    set(_headers ${_lumo_pch_std})
    if(_juce)
      string(APPEND _pch _ui)
      list(APPEND _headers ${_lumo_pch_juce})
    elseif(_kind STREQUAL "library")
      string(APPEND _pch _lib)
    endif()
    if(_kind STREQUAL "test")
      string(APPEND _pch _test)
      list(APPEND _headers ${_lumo_pch_gtest})
    endif()
    get_target_property(_flavour ${_t} LUMO_PCH_FLAVOUR)
    if(_flavour)
      string(APPEND _pch _${_flavour})
    endif()
    if(NOT _pch IN_LIST _made)
      list(APPEND _made ${_pch})
      _lumo_pch_target(${_pch} ${_kind})
      if(_flavour STREQUAL "unfuzzed")
        target_compile_options(${_pch} PRIVATE ${LUMO_UNFUZZED_FLAGS})
      elseif(_flavour STREQUAL "unoptimised")
        target_compile_options(${_pch} PRIVATE ${LUMO_FUZZED_UNOPTIMISED_FLAGS})
      elseif(_flavour STREQUAL "measuring")
        target_compile_options(${_pch} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:${LUMO_MEASURING_TEST_OPT_FLAGS}>")
      endif()
      if(_juce)
        target_link_libraries(${_pch} PRIVATE lumo_juce)
      endif()
      target_compile_definitions(${_pch} PRIVATE ${_poco_defs})
      # The declaration the definitions that name a path call (cmake/LumoBuildPaths.cmake).
      list(APPEND _headers <cmake/LumoBuildPaths.h>)
      target_include_directories(${_pch} PRIVATE "${PROJECT_SOURCE_DIR}")
      target_precompile_headers(${_pch} PRIVATE ${_headers})
      if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # Without the headers' times in it, the header made in one clone is valid in another, and
        # ccache caches it.
        target_compile_options(${_pch} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
      endif()
    endif()
    target_compile_definitions(${_t} PRIVATE ${_poco_defs})
    target_precompile_headers(${_t} REUSE_FROM ${_pch})
    if(LUMO_CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # ccache caches a unit with a precompiled header only when it sees which header it loads
      # (clang's units name it with -include-pch).
      target_compile_options(${_t} PRIVATE -fpch-preprocess)
    endif()
    if(LUMO_CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      set_target_properties(${_t} PROPERTIES CXX_COMPILER_LAUNCHER
        "${PROJECT_SOURCE_DIR}/cmake/lumo-pch-deps.sh;${LUMO_CCACHE}")
    endif()
  endforeach()
endfunction()
