# lumo_write_if_changed(PATH TEXT): writes TEXT to PATH only when the file holds something else, so
# that what depends on the file's time (a header every unit includes, an options file the compiler
# cache keys on) is touched only when its text changes. Usable from a configure and from `cmake -P`.
function(lumo_write_if_changed path text)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()
