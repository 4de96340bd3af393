# cmake -P step of the target lumo_engine_profile (cmake/LumoEngineProfile.cmake): brings the
# instrumented build in BUILD up to date, runs the training when its library or driver changed
# since the last one (or takes the counts an earlier training of the same programs kept in the
# user's cache), copies the engine's counts beside the objects of the build in MAIN and writes
# DIGEST, a header naming their digest (rewritten only when the counts change, so that the units
# of MAIN compile again only then).

include("${CMAKE_CURRENT_LIST_DIR}/LumoWriteIfChanged.cmake")

set(logs "${LOGS}")
file(MAKE_DIRECTORY "${logs}")
# The instrumented build's former place, inside the build folder.
file(REMOVE_RECURSE "${logs}/build")
# Without precompiled headers: the engine's units have none anyway (cmake/LumoPch.cmake), and for
# the few others (the preset reader, the tests' helpers) the two headers, taken from the compiler
# cache in every clone, cost more than those units' hits without them (1.7 of the step's 4.6 s).
if(NOT EXISTS "${BUILD}/build.ninja")
  file(MAKE_DIRECTORY "${BUILD}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BUILD}" -G Ninja "-DCMAKE_MAKE_PROGRAM=${NINJA}"
            "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
            -DLUMO_ENGINE_PROFILE=OFF -DLUMO_ENGINE_PROFILE_TRAINING=ON -DLUMO_BUILD_GUI=OFF
            -DLUMO_BUILD_BENCHMARKS=ON -DLUMO_PRECOMPILED_HEADERS=OFF
    RESULT_VARIABLE failed OUTPUT_FILE "${logs}/configure.log" ERROR_FILE "${logs}/configure.log")
  if(failed)
    file(REMOVE "${BUILD}/build.ninja")
    message(FATAL_ERROR "engine profile: configuring the instrumented build failed (see ${logs}/configure.log)")
  endif()
endif()
execute_process(COMMAND "${NINJA}" -C "${BUILD}" -j "${JOBS}" LumoProcessor bench_engine_core test_engine_reference
                RESULT_VARIABLE failed OUTPUT_FILE "${logs}/build.log" ERROR_FILE "${logs}/build.log")
if(failed)
  message(FATAL_ERROR "engine profile: the instrumented build failed (see ${logs}/build.log)")
endif()

set(library "${BUILD}/out/lib/libLumoProcessor.so")
set(driver "${BUILD}/out/bin/bench_engine_core")
set(references "${BUILD}/out/bin/test_engine_reference")
set(trained "${BUILD}/trained.stamp")
set(counts_dir "${BUILD}/counts")

# The training's counts are the same bit for bit whenever its programs and what they read are:
# each training keeps them in the user's cache (like the fuzz corpus: shared by every clone and
# worktree), under a digest of all that decides them (cmake/LumoEngineProfileKey.cmake), and a
# training of the same programs takes them from there instead of running.
include("${CMAKE_CURRENT_LIST_DIR}/LumoEngineProfileKey.cmake")

# The user's cache of trainings, the newest few kept (none without a home folder: every step then
# trains).
set(kept_root "")
if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(kept_root "$ENV{XDG_CACHE_HOME}/lumo/engine-profile")
elseif(NOT "$ENV{HOME}" STREQUAL "")
  set(kept_root "$ENV{HOME}/.cache/lumo/engine-profile")
endif()
set(kept_count 16)

# The training itself: the counts of the programs' runs, below counts_dir.
function(_lumo_train)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "GCOV_PREFIX=${counts_dir}" --unset=GCOV_PREFIX_STRIP
                          "${driver}" --train --engine "${library}"
                  RESULT_VARIABLE failed OUTPUT_FILE "${logs}/training.log" ERROR_FILE "${logs}/training.log")
  if(failed)
    message(FATAL_ERROR "engine profile: the training run failed (see ${logs}/training.log)")
  endif()
  # Then what the product plays beyond the benchmark's patch: every factory preset and scenario of
  # the reference test. Whether they match their references is that test's to say in the suite.
  # (Without the test's switches: it would write the tree's references from this copy, or render
  # every case twice.)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=LUMO_UPDATE_REFERENCES --unset=LUMO_REFERENCE_ENGINE
                          "GCOV_PREFIX=${counts_dir}" --unset=GCOV_PREFIX_STRIP "${references}" --gtest_filter=EngineReference.EveryCaseSoundsAsItsReference
                  RESULT_VARIABLE failed OUTPUT_FILE "${logs}/references.log" ERROR_FILE "${logs}/references.log")
  if(failed)
    message(STATUS "engine profile: not every reference render matched (see ${logs}/references.log)")
  endif()
endfunction()

# Keeps the counts just trained in the user's cache as entry: written beside it and renamed, so
# that another clone's step sees an entry whole or not at all. The entries used longest ago go
# once there are more than kept_count.
function(_lumo_keep_training entry)
  file(GLOB files "${counts_dir}${COUNTS_NAME}/*.gcda")
  if(NOT files)
    return()
  endif()
  string(RANDOM LENGTH 12 suffix)
  set(partial "${entry}.partial-${suffix}")
  file(MAKE_DIRECTORY "${partial}")
  file(COPY ${files} DESTINATION "${partial}")
  # (A folder is not renamed over one that holds files: the entry another clone kept first stays.)
  file(RENAME "${partial}" "${entry}" RESULT failed)
  file(REMOVE_RECURSE "${partial}")
  file(GLOB entries LIST_DIRECTORIES true "${kept_root}/*")
  set(dated "")
  foreach(e IN LISTS entries)
    file(TIMESTAMP "${e}" time "%Y%m%d%H%M%S" UTC)
    list(APPEND dated "${time} ${e}")
  endforeach()
  list(SORT dated ORDER DESCENDING)
  list(LENGTH dated count)
  if(count GREATER kept_count)
    list(SUBLIST dated ${kept_count} -1 old)
    foreach(e IN LISTS old)
      string(REGEX REPLACE "^[0-9]+ " "" e "${e}")
      file(REMOVE_RECURSE "${e}")
    endforeach()
  endif()
endfunction()

if(NOT EXISTS "${trained}" OR "${library}" IS_NEWER_THAN "${trained}" OR "${driver}" IS_NEWER_THAN "${trained}"
   OR "${references}" IS_NEWER_THAN "${trained}")
  lumo_engine_profile_key(key "${SOURCE}" "${BUILD}" "${NINJA}" "${CMAKE_CURRENT_LIST_FILE}" "${logs}/training-key.txt")
  set(kept "")
  if(kept_root)
    set(kept "${kept_root}/${key}")
  endif()
  # Counts add up over runs: each training starts from none. They are written below counts/ (the
  # folder the objects name, COUNTS_NAME, moved there).
  file(REMOVE_RECURSE "${counts_dir}")
  set(kept_files "")
  if(kept AND IS_DIRECTORY "${kept}")
    file(GLOB kept_files "${kept}/*.gcda")
  endif()
  if(kept_files)
    file(COPY ${kept_files} DESTINATION "${counts_dir}${COUNTS_NAME}")
    file(TOUCH_NOCREATE "${kept}")
    file(WRITE "${logs}/training.log" "The counts of an earlier training of the same programs, from ${kept}\n")
    file(REMOVE "${logs}/references.log")
  else()
    _lumo_train()
    if(kept)
      _lumo_keep_training("${kept}")
    endif()
  endif()
  file(TOUCH "${trained}")
endif()

# Each file is named by the whole path of the object it counts for, '/' written '#', as the build
# that compiled the unit saw it (another clone's, when the object came from the compiler cache):
# the part below the instrumented build is the object's place in this build and in MAIN.
file(GLOB files "${counts_dir}${COUNTS_NAME}/*.gcda")
set(marker "-engine-profile#")
set(counts "")
foreach(f IN LISTS files)
  get_filename_component(name "${f}" NAME)
  string(FIND "${name}" "${marker}" at REVERSE)
  if(at EQUAL -1)
    message(WARNING "engine profile: counts of an object outside the instrumented build left out: ${f}")
    continue()
  endif()
  string(LENGTH "${marker}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${name}" ${at} -1 c)
  string(REPLACE "#" "/" c "${c}")
  if(c MATCHES "^engine/")
    list(APPEND counts "${c}")
    set("from_${c}" "${f}")
  endif()
endforeach()
list(SORT counts)
set(listing "")
foreach(c IN LISTS counts)
  # The file's stamp (its bytes 8 to 11) changes whenever its unit compiles again; the counts are
  # the rest, and the digest follows them alone.
  file(READ "${from_${c}}" bytes HEX)
  string(SUBSTRING "${bytes}" 0 16 head)
  string(SUBSTRING "${bytes}" 24 -1 tail)
  string(SHA256 sum "${head}${tail}")
  string(APPEND listing "${c} ${sum}\n")
  get_filename_component(to "${MAIN}/${c}" DIRECTORY)
  file(MAKE_DIRECTORY "${to}")
  file(COPY_FILE "${from_${c}}" "${MAIN}/${c}" ONLY_IF_DIFFERENT)
endforeach()
# The profiled units' other options (their specs file) take part too: they compile again when
# those change.
file(SHA256 "${SPECS}" sum)
string(APPEND listing "specs ${sum}\n")
string(SHA256 sum "${listing}")
set(text "// The engine's profile (cmake/LumoEngineProfile.cmake): ${sum}\n")
lumo_write_if_changed("${DIGEST}" "${text}")
