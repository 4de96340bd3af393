# The engine library compiled with a profile of its own work (GCC's profile feedback): an
# instrumented build of the library plays the benchmark's patch at 1 to 32 voices
# (bench_engine_core --train, most of the counts) and every factory preset and scenario of the
# reference test, and its counts then steer how the library's units are compiled: the rarely taken
# paths of the block moved out of the way, its small calls inlined, its hot loops unrolled. Nothing
# of it reorders floating-point arithmetic, so the engine plays the same samples. See the README's
# "Engine speed".
#
# The instrumented build is a build of this tree of its own, in engine-profile/ of the build folder
# (the engine library, the benchmark without the bundle and the reference test); the target
# lumo_engine_profile brings it up to date, trains it again when it changed and copies the counts
# beside the objects of this build, whose engine units compile again only when the counts change (a
# header with their digest is included by every unit, so the compiler cache also keys on it).
option(LUMO_ENGINE_PROFILE "Compile the engine library with a profile of its benchmark's work (GCC)" ON)
# Set only in that instrumented build.
option(LUMO_ENGINE_PROFILE_TRAINING "This build records the engine's profile (internal)" OFF)

if(LUMO_ENGINE_PROFILE_TRAINING)
  # Value profiling is left out: it instruments the loader's resolvers of the SSE2 and AVX2 forms
  # (SimdClones.h), which run before the library is relocated and crash there.
  add_compile_options(-fprofile-generate -fno-profile-values -fprofile-update=single)
  add_link_options(-fprofile-generate)
endif()

set(_lumo_engine_profile_on OFF)
if(LUMO_ENGINE_PROFILE AND NOT LUMO_ENGINE_PROFILE_TRAINING AND LUMO_SANITIZE STREQUAL ""
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_GENERATOR STREQUAL "Ninja"
   AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
  set(_lumo_engine_profile_on ON)
endif()

# Once all targets exist: the engine's libraries take the profile.
function(lumo_engine_profile_all)
  if(NOT _lumo_engine_profile_on OR NOT TARGET LumoProcessor)
    return()
  endif()
  set(dir "${PROJECT_BINARY_DIR}/engine-profile")
  set(digest "${dir}/EngineProfileDigest.h")
  # Half the processors, at most four, for the instrumented build: this build goes on beside it
  # (its engine units wait for the profile; the rest does not).
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR jobs "(${cores} + 1) / 2")
  if(jobs GREATER 4)
    set(jobs 4)
  endif()
  add_custom_target(lumo_engine_profile
    COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}" "-DBUILD=${dir}/build"
            "-DMAIN=${PROJECT_BINARY_DIR}" "-DDIGEST=${digest}" "-DNINJA=${CMAKE_MAKE_PROGRAM}" "-DJOBS=${jobs}"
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
      target_compile_options(${t} PRIVATE -fprofile-use -fprofile-partial-training -Wno-missing-profile
                             -include "${digest}")
    endif()
  endforeach()
endfunction()
