# lumo_engine_profile_key(OUT SOURCE BUILD NINJA SCRIPT LISTING): the digest of all that decides
# the counts of the engine profile's training (cmake/LumoEngineProfileRun.cmake, SCRIPT) in the
# instrumented build BUILD of the tree SOURCE, its parts listed in the file LISTING. It covers:
# - every file the links of the three programs read (`ninja -t inputs`: the objects, the archives,
#   the system's libraries) and the commands that build them, with the paths of this clone's tree
#   and instrumented build written as names: another clone takes the same objects from the
#   compiler cache, and any change of the instrumented code changes an object. The unit holding
#   the build's own paths (cmake/LumoBuildPaths.cmake) counts by its source, the paths written
#   as names; its object and archive differ in every clone;
# - the shared libraries the programs load (the C and C++ libraries among them);
# - what the training plays and reads: the presets and the references of the tree;
# - the processor's features, which choose the engine's SIMD forms when the library is loaded;
# - the script that says how the training runs.
# A change of any of these gives another digest.
function(lumo_engine_profile_key out SOURCE BUILD NINJA script listing_file)
  set(outputs out/lib/libLumoProcessor.so out/bin/bench_engine_core out/bin/test_engine_reference)
  set(listing "")
  execute_process(COMMAND "${NINJA}" -C "${BUILD}" -t commands ${outputs}
                  OUTPUT_VARIABLE commands RESULT_VARIABLE failed)
  execute_process(COMMAND "${NINJA}" -C "${BUILD}" -t inputs ${outputs}
                  OUTPUT_VARIABLE inputs RESULT_VARIABLE failed_inputs)
  if(failed OR failed_inputs)
    message(FATAL_ERROR "engine profile: ninja could not list the instrumented build's commands")
  endif()
  # BUILD lies inside SOURCE when the build folder does: it is named first.
  string(REPLACE "${BUILD}" "<build>" commands "${commands}")
  string(REPLACE "${SOURCE}" "<source>" commands "${commands}")
  string(SHA256 sum "${commands}")
  string(APPEND listing "commands ${sum}\n")
  string(REPLACE "\n" ";" inputs "${inputs}")
  foreach(input IN LISTS inputs)
    if(input STREQUAL "")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${input}")
      set(input "${BUILD}/${input}")
    endif()
    string(REPLACE "${BUILD}" "<build>" name "${input}")
    string(REPLACE "${SOURCE}" "<source>" name "${name}")
    if(name MATCHES "(/lumo_build_paths\\.dir/.*\\.o|/liblumo_build_paths\\.a)$")
      continue()
    elseif(NOT EXISTS "${input}")
      set(sum "none")
    elseif(name MATCHES "^<build>/.*\\.(cpp|cxx|hxx)$")
      # A source this build wrote (a unity batch, the paths' unit).
      file(READ "${input}" text)
      string(REPLACE "${BUILD}" "<build>" text "${text}")
      string(REPLACE "${SOURCE}" "<source>" text "${text}")
      string(SHA256 sum "${text}")
    else()
      file(SHA256 "${input}" sum)
    endif()
    string(APPEND listing "${name} ${sum}\n")
  endforeach()
  set(loaded "")
  foreach(output IN LISTS outputs)
    execute_process(COMMAND ldd "${BUILD}/${output}" OUTPUT_VARIABLE libraries RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "engine profile: ldd could not list the libraries of ${output}")
    endif()
    string(REGEX MATCHALL "(=> |\t)/[^ \n]+" libraries "${libraries}")
    foreach(library IN LISTS libraries)
      string(REGEX REPLACE "^(=> |\t)" "" library "${library}")
      list(APPEND loaded "${library}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES loaded)
  list(SORT loaded)
  foreach(library IN LISTS loaded)
    file(SHA256 "${library}" sum)
    string(APPEND listing "loads ${library} ${sum}\n")
  endforeach()
  file(GLOB_RECURSE played LIST_DIRECTORIES false RELATIVE "${SOURCE}" "${SOURCE}/data/preset/Lumo V/*")
  list(APPEND played tests/engine_core/EngineReferences.txt)
  list(SORT played)
  foreach(file IN LISTS played)
    file(SHA256 "${SOURCE}/${file}" sum)
    string(APPEND listing "<source>/${file} ${sum}\n")
  endforeach()
  file(STRINGS /proc/cpuinfo features REGEX "^flags" LIMIT_COUNT 1)
  string(SHA256 sum "${features}")
  string(APPEND listing "processor ${sum}\n")
  file(SHA256 "${script}" sum)
  string(APPEND listing "training ${sum}\n")
  file(WRITE "${listing_file}" "${listing}")
  string(SHA256 sum "${listing}")
  set(${out} "${sum}" PARENT_SCOPE)
endfunction()
