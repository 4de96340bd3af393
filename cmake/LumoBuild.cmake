# Compiler settings shared by every target of the project.

option(LUMO_WERROR "Treat warnings as errors" OFF)
set(LUMO_SANITIZE "" CACHE STRING
  "Sanitizer build: empty, 'address' (ASan+UBSan; with clang also the libFuzzer programs) or 'thread' (TSan)")
option(LUMO_BUILD_GUI "Build the targets that need JUCE (plug-in bundle, UI library)" ON)
option(LUMO_BUILD_BENCHMARKS "Build the benchmarks" ON)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

find_program(LUMO_CCACHE ccache)
if(LUMO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${LUMO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${LUMO_CCACHE})
endif()

# Warnings for our own code (JUCE and other third-party code get their own flags).
add_library(lumo_warnings INTERFACE)
target_compile_options(lumo_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(LUMO_WERROR)
  target_compile_options(lumo_warnings INTERFACE -Werror)
endif()

# The AddressSanitizer build with clang is the fuzz build too: the code the fuzz targets parse with
# is instrumented for libFuzzer's coverage as well (lumo_unfuzzed_code_all below says which), and
# the fuzz programs (tests/fuzz) link the same objects as the tests, so one build serves both stages
# of scripts/test; only the engine library the engine's fuzz program renders is a copy of the
# tests' one with the coverage (cmake/LumoFuzzedEngine.cmake). With GCC it has no fuzz programs.
set(LUMO_FUZZERS OFF)
set(LUMO_TEST_COVERAGE_FLAGS "")
set(LUMO_UNFUZZED_FLAGS "")
set(LUMO_FUZZED_UNOPTIMISED_FLAGS "")
if(LUMO_SANITIZE STREQUAL "address")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(LUMO_FUZZERS ON)
    add_compile_options(-fsanitize=fuzzer-no-link)
    # No fuzz program links a test executable's own code (lumo_add_test): it compiles without
    # the coverage (5 to 15 % of a unit's compile time). Their libraries keep it.
    set(LUMO_TEST_COVERAGE_FLAGS -fno-sanitize=fuzzer-no-link)
    # Nor does any fuzz program's input reach most of the libraries (lumo_unfuzzed_code_all below).
    set(LUMO_UNFUZZED_FLAGS -O0 -fno-sanitize=fuzzer-no-link)
    set(LUMO_FUZZED_UNOPTIMISED_FLAGS -O0)
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Its executables are linked at a fixed address (the objects stay position-independent): as
  # position-independent executables, the sanitizer's descriptors of every global made a test
  # executable carry some 4.7 million relocations (114 MB of its 554), which the linker wrote and
  # every process applied when it started, the suite's two thousand processes among them
  # (test_product_macros: its link 3.8 -> 2.8 CPU-s, listing its tests 0.17 -> 0.11).
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
elseif(LUMO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT LUMO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "LUMO_SANITIZE must be empty, 'address' or 'thread'")
endif()
# Sanitizer builds optimise lightly and keep line tables only: instrumented code at -O2 with full
# debug info costs about twice the compile time, and the reports need no more than file and line.
# (The AddressSanitizer build with clang compiles most of the tree at -O0: lumo_unfuzzed_code_all.)
# The normal build keeps line tables too (stack traces, profiles and crash reports name file and
# line): full debug info cost a third of each unit's compile time and made every test executable
# some 380 MB, which the linker spent most of its time on. LUMO_FULL_DEBUG_INFO=ON gives a debugger
# the variables and types again.
option(LUMO_FULL_DEBUG_INFO "RelWithDebInfo with full debug info (-g) instead of line tables (-g1)" OFF)
if(NOT LUMO_SANITIZE STREQUAL "")
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
elseif(NOT LUMO_FULL_DEBUG_INFO)
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
endif()
# The test executables' own code (lumo_add_test; the code under test is built in its libraries with
# the flags above) needs no more than -Og in the normal build: a test batch compiles in four fifths
# of its time at -O1 (browser_tests_1: 24.6 CPU-s against 30.2), and its object is a sixth
# smaller. The AddressSanitizer build compiles them unoptimised: clang's -Og is its -O1, and at -O0
# an instrumented test batch compiles in two fifths of the time (slider_tests_1: 14.5 CPU-s
# against 36.7): some 800 CPU-s of the build, against 280 more for its suite, whose time goes
# mostly to the code under test. The ThreadSanitizer build keeps -O1 for its tests.
if(LUMO_SANITIZE STREQUAL "")
  set(LUMO_TEST_OPT_FLAGS -Og -g1)
elseif(LUMO_SANITIZE STREQUAL "address")
  set(LUMO_TEST_OPT_FLAGS -O0 -g1)
else()
  set(LUMO_TEST_OPT_FLAGS -O1 -g1)
endif()
# A test executable marked MEASURING (lumo_add_test) is one whose own code walks every sample of
# its renders and copies whole presets' values for each of them: it keeps the build's -O1 in the
# AddressSanitizer build, with a precompiled header of the same flags (cmake/LumoPch.cmake,
# flavour "measuring"; the checks are the same). The factory bank's sound tests (8 shards side by
# side) took 495 and 497 CPU-s with their unit at -O0, 459 and 465 at -O1 (-O2: 459); the bank's
# own tests 34 and 36 CPU-s against 33 and 33. Cold, their units cost 2.4 -> 6.2 and 1.5 -> 3.2
# CPU-s, the header 2.1.
if(LUMO_SANITIZE STREQUAL "address")
  set(LUMO_MEASURING_TEST_OPT_FLAGS -O1 -g1)
else()
  set(LUMO_MEASURING_TEST_OPT_FLAGS ${LUMO_TEST_OPT_FLAGS})
endif()

# LLVM's linker where it is installed: it links a test executable in a third of the CPU time of
# the default one (and in a tenth of its wall time), and the tree links some hundred of them.
find_program(LUMO_LLD ld.lld)
option(LUMO_USE_LLD "Link with LLVM's linker (ld.lld) when it is installed" ON)
if(LUMO_USE_LLD AND LUMO_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Links target with the functions that inOrder names first, in its order (LLVM's linker only),
# each function of the libraries after it compiled into a section of its own so that the linker
# can move it. A name the list holds that the target does not define fails the build once the
# target is linked (the linker would only warn and leave that function out of the layout).
function(lumo_link_in_symbol_order target inOrder)
  foreach(t ${ARGN})
    if(TARGET ${t})
      target_compile_options(${t} PRIVATE -ffunction-sections)
    endif()
  endforeach()
  target_link_options(${target} PRIVATE "-Wl,--symbol-ordering-file=${inOrder}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${inOrder}")
  set_property(TARGET ${target} PROPERTY LUMO_SYMBOL_ORDER_FILE "${inOrder}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} "-DORDER=${inOrder}" "-DMODULE=$<TARGET_FILE:${target}>" "-DNM=${CMAKE_NM}"
            -P "${PROJECT_SOURCE_DIR}/cmake/LumoCheckSymbolOrder.cmake"
    VERBATIM)
endfunction()

# Static libraries are thin archives (ar's T): an archive names its objects where they lie instead
# of holding a copy of them. Writing the copies cost the normal build 7.6 s of its 81 archive steps
# and as much disk again as the objects; the linkers read either kind.
foreach(_lang C CXX)
  set(CMAKE_${_lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# Shared libraries resolve every symbol at link time; only their entry points are exported.
set(LUMO_SHARED_LINK_FLAGS "-Wl,--no-undefined")
if(NOT LUMO_SANITIZE STREQUAL "")
  set(LUMO_SHARED_LINK_FLAGS "")   # sanitizer runtimes are provided by the executable
endif()

# lumo_add_test(NAME [ASAN_GUI] [MEASURING] [SANITIZER_SAMPLE] SOURCES ... LIBS ... LABELS ...
# [ASAN_GUI_TESTS ...] [SANITIZER_PROCESSES n]): one GoogleTest executable registered with CTest
# (MEASURING: above). Labels in use:
# "threads" (also run under ThreadSanitizer), "gui" (needs JUCE), "audio" (renders), "asan-gui" (the
# GUI tests run under AddressSanitizer: every test of an executable marked ASAN_GUI, or the tests
# named, as "Suite.Test", in ASAN_GUI_TESTS, which also keep the executable's labels). The
# AddressSanitizer build (with the GUI) makes and runs, of the executables labelled "gui", only
# theirs (lumo_asan_gui_tests).
#
# SANITIZER_PROCESSES n: in the sanitizer builds the executable's tests run in n processes
# (GoogleTest's shards, CTest tests "NAME shard i of n") instead of one process each, for an
# executable whose every test pays a start-up that costs as much as the test itself there (a
# parameter file parsed, a preset bank read, the engine library opened) and whose tests keep no
# state of the process for the next one. Each shard writes GoogleTest's own JUnit report, with
# every test's result, to test-reports/NAME-i.xml in the build folder; scripts/test hands those of
# the AddressSanitizer build to scripts/tests-left beside CTest's. The normal build keeps one
# CTest test per test.
#
# SANITIZER_SAMPLE: in the sanitizer builds the executable's tests run with LUMO_TEST_SAMPLE=1 and
# check a sample of their cases (tests/common/TestSample.h): an executable whose every case costs
# renders (the factory bank's), which a sanitizer checks on every path a few of them take as well as
# on all. Such a test ends skipped, not passed, so that the normal build runs it whole.
include(GoogleTest)
function(lumo_add_test name)
  cmake_parse_arguments(T "ASAN_GUI;MEASURING;SANITIZER_SAMPLE" "SANITIZER_PROCESSES" "SOURCES;LIBS;LABELS;ASAN_GUI_TESTS" ${ARGN})
  # The ThreadSanitizer build runs only the threaded tests; GUI tests need the JUCE build.
  if(LUMO_SANITIZE STREQUAL "thread" AND NOT "threads" IN_LIST T_LABELS)
    return()
  endif()
  # The other GUI executables stay out of the AddressSanitizer build and its suite (the target
  # exists, so that what the folder sets on it still applies).
  if(LUMO_SANITIZE STREQUAL "address" AND "gui" IN_LIST T_LABELS AND NOT T_ASAN_GUI AND NOT T_ASAN_GUI_TESTS)
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
    target_compile_options(${name} PRIVATE ${LUMO_TEST_COVERAGE_FLAGS})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main lumo_warnings)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  # Test code itself needs no heavy optimisation (LUMO_TEST_OPT_FLAGS above), but for the
  # measuring tests' (LUMO_MEASURING_TEST_OPT_FLAGS).
  set(_opt ${LUMO_TEST_OPT_FLAGS})
  if(T_MEASURING)
    set(_opt ${LUMO_MEASURING_TEST_OPT_FLAGS})
    if(NOT LUMO_MEASURING_TEST_OPT_FLAGS STREQUAL LUMO_TEST_OPT_FLAGS)
      set_target_properties(${name} PROPERTIES LUMO_PCH_FLAVOUR measuring)
    endif()
  endif()
  target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:${_opt}>" ${LUMO_TEST_COVERAGE_FLAGS})
  # The normal build's test executables are linked without their line tables: a failure names its
  # file and line through the test framework, and the tables were three quarters of each
  # executable (140 MB against 40; some 9 GB a build folder) and most of its link time. The
  # sanitizer builds keep them (their reports name file and line); LUMO_FULL_DEBUG_INFO=ON keeps
  # them for a debugging session.
  if(LUMO_SANITIZE STREQUAL "" AND NOT LUMO_FULL_DEBUG_INFO)
    target_link_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-Wl,--strip-debug>)
  endif()
  set_property(GLOBAL APPEND PROPERTY LUMO_TEST_TARGETS ${name})
  if(T_ASAN_GUI OR T_ASAN_GUI_TESTS)
    set_property(GLOBAL APPEND PROPERTY LUMO_ASAN_GUI_TEST_TARGETS ${name})
  endif()
  if(T_ASAN_GUI)
    list(APPEND T_LABELS asan-gui)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main lumo_warnings)
  target_compile_definitions(${name} PRIVATE LUMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" LUMO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  # User-interface tests read the shipped content (shaders, fonts, pictures) where the product
  # reads it, in the built bundle, so that they pass from a build folder outside the source tree.
  if("gui" IN_LIST T_LABELS AND TARGET lumo_resources)
    add_dependencies(${name} lumo_resources)
    target_compile_definitions(${name} PRIVATE LUMO_INSTALLED_RESOURCES="${LUMO_VST3_BUNDLE}/Contents/Resources/")
  endif()
  # Every test (or shard) has its own XDG data and config folders under the build folder, so that
  # nothing a test writes for "the user" lands in the real home folder, and tests running side by
  # side never see each other's files. DISPLAY names no server: a test that makes a component
  # without a display of its own would otherwise have JUCE connect to ":0.0", which may be another
  # test's private server, and Xlib ends the process when that server stops (tests with a display
  # point DISPLAY at their own).
  set(_test_home "${PROJECT_BINARY_DIR}/test-home/${name}")
  set(_sample "")
  if(NOT LUMO_SANITIZE STREQUAL "" AND T_SANITIZER_SAMPLE)
    set(_sample ";LUMO_TEST_SAMPLE=1")
  endif()
  if(NOT LUMO_SANITIZE STREQUAL "" AND T_SANITIZER_PROCESSES)
    # scripts/test empties test-reports/ before the run: a shard whose process ends early writes
    # no report, and its tests then count as not passed.
    foreach(_shard RANGE 1 ${T_SANITIZER_PROCESSES})
      math(EXPR _index "${_shard} - 1")
      set(_test "${name} shard ${_shard} of ${T_SANITIZER_PROCESSES}")
      add_test(NAME "${_test}" COMMAND ${name}
               "--gtest_output=xml:${PROJECT_BINARY_DIR}/test-reports/${name}-${_shard}.xml")
      # COST: a fresh build folder, without CTest's times of an earlier run, starts the long
      # shards first instead of leaving them to the end of a parallel run.
      set_tests_properties("${_test}" PROPERTIES LABELS "${T_LABELS}" COST 60 ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${T_SANITIZER_PROCESSES};GTEST_SHARD_INDEX=${_index};DISPLAY=:offscreen;XDG_DATA_HOME=${_test_home}/shard_${_shard}/data;XDG_CONFIG_HOME=${_test_home}/shard_${_shard}/config${_sample}")
    endforeach()
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
  # Labels and the environment of the discovered tests are set by a script of our own that CTest
  # runs after the discovered list is read: the discovery's PROPERTIES option keeps only the first
  # element of a list.
  set(_labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${_labels_file}"
    "foreach(_test IN LISTS ${name}_TESTS)\n"
    "  string(MAKE_C_IDENTIFIER \"\${_test}\" _home)\n"
    "  set_tests_properties(\"\${_test}\" PROPERTIES ENVIRONMENT "
    "\"DISPLAY=:offscreen;XDG_DATA_HOME=${_test_home}/\${_home}/data;XDG_CONFIG_HOME=${_test_home}/\${_home}/config${_sample}\")\n"
    "endforeach()\n")
  if(T_LABELS)
    file(APPEND "${_labels_file}"
      "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
  endif()
  set(_asan_labels ${T_LABELS} asan-gui)
  list(REMOVE_DUPLICATES _asan_labels)
  foreach(_test IN LISTS T_ASAN_GUI_TESTS)
    file(APPEND "${_labels_file}"
      "list(FIND ${name}_TESTS \"${_test}\" _found)\nif(NOT _found EQUAL -1)\n"
      "  set_tests_properties(\"${_test}\" PROPERTIES LABELS \"${_asan_labels}\")\nendif()\n")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_labels_file}")
endfunction()

# In the AddressSanitizer build with the fuzz programs, the code that no fuzz target's input steers
# compiles without libFuzzer's coverage and unoptimised (LUMO_UNFUZZED_FLAGS): every library and
# executable of the tree but the test executables (their own flags above), the engine's code
# (engine/, processorsdk/, basictools/: its own optimisation; engine/ without the coverage but in
# the copy that engine_automation fuzzes, cmake/LumoFuzzedEngine.cmake), JUCE
# (cmake/LumoJuce.cmake chooses per module) and the targets named in the global properties
# LUMO_FUZZED_TARGETS, which keep both (the parsers the fuzz targets call), and
# LUMO_FUZZED_UNOPTIMISED_TARGETS, which keep the coverage at -O0 (large libraries of which the
# targets reach a part: the widgets' and sliders' attribute readers, the envelope shapes' presets
# among the actions); tests/fuzz/CMakeLists.txt
# names them. The test helpers named in LUMO_MEASURING_TARGETS keep the build's flags too: they
# measure every sample of a render or every pixel of a picture, which their tests' time went to
# unoptimised. The sanitizers' checks are the same at -O0 (an access optimised away at -O1 is
# checked there), and the optimiser and code generation were three quarters of a library unit's
# compile time there. Such a target has the property LUMO_PCH_FLAVOUR (unfuzzed, unoptimised), and
# its precompiled header one of the same flags (cmake/LumoPch.cmake). Call it once all targets
# exist, before the precompiled headers.
function(lumo_unfuzzed_code_all)
  if(NOT LUMO_UNFUZZED_FLAGS)
    return()
  endif()
  get_property(_tests GLOBAL PROPERTY LUMO_TEST_TARGETS)
  get_property(_fuzzed GLOBAL PROPERTY LUMO_FUZZED_TARGETS)
  get_property(_fuzzed_unoptimised GLOBAL PROPERTY LUMO_FUZZED_UNOPTIMISED_TARGETS)
  get_property(_measuring GLOBAL PROPERTY LUMO_MEASURING_TARGETS)
  _lumo_unity_collect("${PROJECT_SOURCE_DIR}" _targets)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    get_target_property(_imported ${_t} IMPORTED)
    get_target_property(_src_dir ${_t} SOURCE_DIR)
    file(RELATIVE_PATH _target_dir "${PROJECT_SOURCE_DIR}" "${_src_dir}")
    if(_imported OR NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR _t IN_LIST _tests OR _t IN_LIST _fuzzed OR _t IN_LIST _measuring OR _t STREQUAL "lumo_juce"
       OR _t MATCHES "^(fuzz_|lumo_pch)"
       OR _target_dir MATCHES "^(engine|basictools|processorsdk|tests/fuzz)(/|$)")
      continue()
    endif()
    if(_t IN_LIST _fuzzed_unoptimised)
      target_compile_options(${_t} PRIVATE ${LUMO_FUZZED_UNOPTIMISED_FLAGS})
      set_target_properties(${_t} PROPERTIES LUMO_PCH_FLAVOUR unoptimised)
    else()
      target_compile_options(${_t} PRIVATE ${LUMO_UNFUZZED_FLAGS})
      set_target_properties(${_t} PROPERTIES LUMO_PCH_FLAVOUR unfuzzed)
    endif()
  endforeach()
endfunction()
