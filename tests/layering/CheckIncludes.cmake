cmake_minimum_required(VERSION 3.16)

# Every include runs downward: a library names only its own headers and those of the layers below
# it. Run with -DSOURCE_DIR=<project>; each line of RULES is a folder, the folders it may include
# ("allow": only those) or may not include ("deny": any other project folder is fine), comma-separated.

set(RULES
  "basictools|allow|basictools/"
  "ziptool|allow|ziptool/,basictools/"
  "ipc|allow|ipc/,basictools/"
  "processorsdk|allow|processorsdk/,basictools/"
  "engine|allow|engine/,processorsdk/,basictools/"
  "jucecorvanelib|deny|lumo/,engine/,processorsdk/,vodizivudo/src/VST3/,vodizivudo/src/GUI/,vodizivudo/src/Midi/,vodizivudo/src/Macros/,vodizivudo/src/actions/,vodizivudo/src/Remote/"
  "vodizivudo|deny|lumo/"
)
set(PROJECT_FOLDERS basictools ziptool ipc processorsdk engine jucecorvanelib vodizivudo lumo tools tests)

set(faults "")
foreach(rule IN LISTS RULES)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 kind)
  list(GET parts 2 prefixes)
  string(REPLACE "," ";" prefixes "${prefixes}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
      string(REGEX MATCH "^[^/]+" top "${included}")
      if(NOT top IN_LIST PROJECT_FOLDERS OR NOT included MATCHES "/")
        continue()   # a header beside the file or outside the project
      endif()
      set(listed FALSE)
      foreach(prefix IN LISTS prefixes)
        string(FIND "${included}" "${prefix}" at)
        if(at EQUAL 0)
          set(listed TRUE)
        endif()
      endforeach()
      if((kind STREQUAL "allow" AND NOT listed) OR (kind STREQUAL "deny" AND listed))
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        string(APPEND faults "\n  ${shown} includes ${included}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that run upward:${faults}")
endif()
