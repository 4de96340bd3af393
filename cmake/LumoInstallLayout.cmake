# Part of the install script (lumo/CMakeLists.txt): the folders of the prefix that the plug-in
# goes into, and whether this install may write there. Given LUMO_USER_INSTALL_PREFIX, the home
# folder the build's default prefix names (empty when a prefix was given at configure time).
#
# A home folder for a prefix means its owner's plug-in folders (.vst3 and .vst), whatever HOME holds
# now: the default prefix, or the installing user's own home given with --prefix. Any other prefix
# is a system-wide tree (lib/vst3 and lib/vst).
if((NOT LUMO_USER_INSTALL_PREFIX STREQUAL "" AND CMAKE_INSTALL_PREFIX STREQUAL LUMO_USER_INSTALL_PREFIX)
   OR (DEFINED ENV{HOME} AND CMAKE_INSTALL_PREFIX STREQUAL "$ENV{HOME}"))
  set(LUMO_VST3_DIR ".vst3")
  set(LUMO_VST_DIR ".vst")
else()
  set(LUMO_VST3_DIR "lib/vst3")
  set(LUMO_VST_DIR "lib/vst")
endif()

# Outside a staged install, the prefix must belong to the user who installs: root's files in a
# user's home (`sudo cmake --install build` without a prefix) are files that user can neither
# update nor remove, and a user's install into /usr fails half-way. Refused before anything is
# written, naming the two installs that work.
if("$ENV{DESTDIR}" STREQUAL "")
  set(_lumo_folder "${CMAKE_INSTALL_PREFIX}")
  while(NOT EXISTS "${_lumo_folder}")
    get_filename_component(_lumo_folder "${_lumo_folder}" DIRECTORY)
  endwhile()
  execute_process(COMMAND stat -c %u "${_lumo_folder}" OUTPUT_VARIABLE _lumo_owner OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND id -u OUTPUT_VARIABLE _lumo_user OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _lumo_owner STREQUAL _lumo_user)
    message(FATAL_ERROR "Lumo V: not installed: ${_lumo_folder} belongs to the user with id ${_lumo_owner}, "
      "and this install runs as the user with id ${_lumo_user}, whose files there its owner could not "
      "update or remove. Install for yourself with\n"
      "    cmake --install build\n"
      "or for everyone with\n"
      "    sudo cmake --install build --prefix /usr")
  endif()
endif()
