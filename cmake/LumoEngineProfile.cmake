# The engine library compiled with a profile of its own work (GCC's profile feedback): an
# instrumented build of the library plays the benchmark's patch at 1 to 32 voices
# (bench_engine_core --train, most of the counts) and every factory preset and scenario of the
# reference test, and its counts then steer how the library's units are compiled: the rarely taken
# paths of the block moved out of the way, its small calls inlined, its hot loops unrolled. Nothing
# of it reorders floating-point arithmetic, so the engine plays the same samples. See docs/performance.md.
#
# The instrumented build is a build of this tree of its own, in a folder beside the build folder
# named after it with "-engine-profile" (the engine library, the benchmark without the bundle and
# the reference test; its logs and the digest header below are in engine-profile/ of the build
# folder). It sits at the build folder's depth because ccache gives the compiler each path below
# its base folder relative to the build folder, and the counts keep a checksum of the path of each
# function's file: at another depth no function would match its counts. The target
# lumo_engine_profile brings it up to date, trains it again when it changed (or takes the counts of
# an earlier training of the same programs from the user's cache: cmake/LumoEngineProfileRun.cmake)
# and copies the counts beside the objects of this build, whose engine units compile again only
# when the counts change (a header with their digest is included by every unit, so the compiler
# cache also keys on it).
include("${CMAKE_CURRENT_LIST_DIR}/LumoWriteIfChanged.cmake")

option(LUMO_ENGINE_PROFILE "Compile the engine library with a profile of its benchmark's work (GCC)" ON)
# Set only in that instrumented build.
option(LUMO_ENGINE_PROFILE_TRAINING "This build records the engine's profile (internal)" OFF)

# The folder the instrumented objects name for their counts. ccache keys an instrumented unit on
# it, and on the build folder when none is given, so it is the same for every build: each object
# names its counts file there by the whole path of the build that compiled it, and the training
# (cmake/LumoEngineProfileRun.cmake) moves that folder into its own with GCOV_PREFIX and takes the
# part of each name below the instrumented build, whichever clone compiled the unit first. (ccache
# caches no unit with a profiling option it does not know, -fprofile-update among them.)
set(LUMO_ENGINE_PROFILE_COUNTS "/tmp/lumo-engine-profile")

if(LUMO_ENGINE_PROFILE_TRAINING)
  # Value profiling is left out: it instruments the loader's resolvers of the SSE2 and AVX2 forms
  # (SimdClones.h), which run before the library is relocated and crash there. The units are
  # compiled without -pthread, so the counters are updated without atomics (GCC's default then).
  add_compile_options("-fprofile-generate=${LUMO_ENGINE_PROFILE_COUNTS}" -fno-profile-values)
  add_link_options(-fprofile-generate)
endif()

set(_lumo_engine_profile_on OFF)
if(LUMO_ENGINE_PROFILE AND NOT LUMO_ENGINE_PROFILE_TRAINING AND LUMO_SANITIZE STREQUAL ""
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_GENERATOR STREQUAL "Ninja"
   AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
  set(_lumo_engine_profile_on ON)
endif()
if(PROJECT_BINARY_DIR STREQUAL PROJECT_SOURCE_DIR)
  # The folder beside it would see the tree's files by other paths (above).
  set(_lumo_engine_profile_on OFF)
endif()

# Once all targets exist: the engine's libraries take the profile.
function(lumo_engine_profile_all)
  if(NOT _lumo_engine_profile_on OR NOT TARGET LumoProcessor)
    return()
  endif()
  set(dir "${PROJECT_BINARY_DIR}/engine-profile")
  set(digest "${dir}/EngineProfileDigest.h")
  # What the profiled units compile with beyond -fprofile-use: functions the training never ran
  # are compiled as without a profile (not as cold, for size). ccache caches no unit with that
  # option on its command line, so the compiler is given it by a specs file; ccache keys on such a
  # file's size and time, not on its text or path, so the file's time follows its text (the same
  # in every build folder). Its text is part of the profile's digest too.
  set(specs "${dir}/profile-use.specs")
  set(text "*cc1plus:\n+ -fprofile-partial-training\n\n*cc1:\n+ -fprofile-partial-training\n\n")
  lumo_write_if_changed("${specs}" "${text}")
  string(SHA256 sum "${text}")
  string(SUBSTRING "${sum}" 0 7 sum)
  math(EXPR time "0x${sum}")
  execute_process(COMMAND touch -d "@${time}" "${specs}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "engine profile: could not set the time of ${specs}")
  endif()
  # Half the processors, at most four, for the instrumented build: this build goes on beside it
  # (its engine units wait for the profile; the rest does not).
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR jobs "(${cores} + 1) / 2")
  if(jobs GREATER 4)
    set(jobs 4)
  endif()
  add_custom_target(lumo_engine_profile
    COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}" "-DBUILD=${PROJECT_BINARY_DIR}-engine-profile"
            "-DLOGS=${dir}"
            "-DMAIN=${PROJECT_BINARY_DIR}" "-DDIGEST=${digest}" "-DNINJA=${CMAKE_MAKE_PROGRAM}" "-DJOBS=${jobs}"
            "-DCOUNTS_NAME=${LUMO_ENGINE_PROFILE_COUNTS}" "-DSPECS=${specs}"
            "-DC_COMPILER=${CMAKE_C_COMPILER}" "-DCXX_COMPILER=${CMAKE_CXX_COMPILER}"
            "-DBUILD_TYPE=${CMAKE_BUILD_TYPE}" -P "${PROJECT_SOURCE_DIR}/cmake/LumoEngineProfileRun.cmake"
    BYPRODUCTS "${digest}"
    COMMENT "Engine profile: the instrumented engine library and its training run"
    USES_TERMINAL
    VERBATIM)
  foreach(t lumo_dsp_framework lumo_modulation lumo_voice_modulators lumo_voices lumo_effects lumo_engine_core
            LumoProcessor)
    if(TARGET ${t})
      add_dependencies(${t} lumo_engine_profile)
      # A unit without counts (new, or never run by the work) compiles as without a profile.
      target_compile_options(${t} PRIVATE -fprofile-use "-specs=${specs}"
                             -Wno-missing-profile -include "${digest}")
    endif()
  endforeach()
endfunction()
