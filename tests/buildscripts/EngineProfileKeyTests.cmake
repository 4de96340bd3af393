cmake_minimum_required(VERSION 3.22)

# The digest that names a training of the engine profile (cmake/LumoEngineProfileKey.cmake), on a
# small instrumented build of its own: a tree and its build at another path (another clone) give
# the same digest, and a change of anything that decides the counts gives another. Run with
# -DSOURCE_DIR=<project> -DNINJA=<ninja> -DCC=<C compiler> -DWORK=<scratch folder>.
include("${SOURCE_DIR}/cmake/LumoEngineProfileKey.cmake")

# A tree at root and its instrumented build inside it, as a clone has them: the engine library
# and the two programs, one unit of the build's paths (its object differs with the tree's path,
# as the real one does). Units are compiled from the build folder by relative paths, as the
# compiler cache hands them to the compiler. change: a file of the tree, a text in it and what
# replaces it (a new file when the text is empty).
function(make_tree root out_build change)
  set(src "${root}/repo")
  set(build "${src}/build-engine-profile")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${src}/engine/voice.c" "int lumo_voice(int n) { return n * 2; }\n")
  file(WRITE "${src}/tests/main.c"
    "const char* lumo_build_path(const char* name);\nint main(void) { return lumo_build_path(\"DATA\")[0] == 0; }\n")
  file(WRITE "${src}/data/preset/Lumo V/Default/Init" "init\n")
  file(WRITE "${src}/data/preset/Lumo V/Factory/Lumo V Factory/Bass" "bass\n")
  file(WRITE "${src}/tests/engine_core/EngineReferences.txt" "references\n")
  file(WRITE "${build}/build-paths/lumo_build_paths.cpp"
    "extern \"C\" const char* lumo_build_path(const char*) { return \"${src}/data\"; }\n")
  if(change)
    list(GET change 0 file)
    list(GET change 1 from)
    list(GET change 2 to)
    set(text "")
    if(EXISTS "${src}/${file}")
      file(READ "${src}/${file}" text)
    endif()
    if(from STREQUAL "")
      set(text "${to}")
    else()
      string(REPLACE "${from}" "${to}" text "${text}")
    endif()
    file(WRITE "${src}/${file}" "${text}")
  endif()
  file(WRITE "${build}/build.ninja" "rule cc
  command = ${CC} -O1 -fPIC -c $in -o $out
rule archive
  command = rm -f $out && ar qcT $out $in
rule shared
  command = ${CC} -shared $in -o $out
rule program
  command = ${CC} $in -o $out
build engine/voice.o: cc ../engine/voice.c
build tests/main.o: cc ../tests/main.c
build CMakeFiles/lumo_build_paths.dir/build-paths/lumo_build_paths.cpp.o: cc build-paths/lumo_build_paths.cpp
build liblumo_build_paths.a: archive CMakeFiles/lumo_build_paths.dir/build-paths/lumo_build_paths.cpp.o
build out/lib/libLumoProcessor.so: shared engine/voice.o
build out/bin/bench_engine_core: program tests/main.o liblumo_build_paths.a
build out/bin/test_engine_reference: program tests/main.o liblumo_build_paths.a
")
  execute_process(COMMAND "${NINJA}" -C "${build}" RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(failed)
    message(FATAL_ERROR "the small instrumented build failed:\n${log}")
  endif()
  set(${out_build} "${build}" PARENT_SCOPE)
endfunction()

function(key_of root change out)
  make_tree("${root}" build "${change}")
  get_filename_component(src "${build}" DIRECTORY)
  lumo_engine_profile_key(key "${src}" "${build}" "${NINJA}" "${CMAKE_CURRENT_LIST_FILE}" "${root}/key.txt")
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

key_of("${WORK}/first" "" reference)

# Each case: its name, whether the digest stays, then a change of the tree (above), made in a
# tree at another, longer path.
set(cases
  "another clone's path|same"
  "the engine's code|other|engine/voice.c|n * 2|n * 3"
  "the driver's code|other|tests/main.c|[0]|[1]"
  "the build's paths naming another place|other|build-engine-profile/build-paths/lumo_build_paths.cpp|/data\"|/data/preset\""
  "a factory preset|other|data/preset/Lumo V/Factory/Lumo V Factory/Bass|bass|bass, louder"
  "a new factory preset|other|data/preset/Lumo V/Factory/Lumo V Factory/Lead||lead"
  "the references|other|tests/engine_core/EngineReferences.txt|references|other references")
set(faults "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(POP_FRONT parts name expected)
  math(EXPR index "${index} + 1")
  set(root "${WORK}/another-clone-at-a-longer-path-${index}")
  key_of("${root}" "${parts}" key)
  if(expected STREQUAL "same" AND NOT key STREQUAL reference)
    string(APPEND faults "  ${name}: another digest (the listings: ${WORK}/first/key.txt, ${root}/key.txt)\n")
  elseif(expected STREQUAL "other" AND key STREQUAL reference)
    string(APPEND faults "  ${name}: the same digest\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "the engine profile's training key:\n${faults}")
endif()
file(REMOVE_RECURSE "${WORK}")
