# Part of the install script (cmake/LumoInstall.cmake), run before anything is copied: where the
# plug-in goes, and whether this install may write there and record what it wrote. Given
# LUMO_USER_INSTALL_PREFIX, the home folder the build's default prefix names (empty when a prefix
# was given at configure time), LUMO_INSTALL_MANIFESTS, the build's folder of install records, and
# LUMO_INSTALL_BUILD_DIR, the build folder. Everything that can refuse the install is here, so that
# a refused install has written nothing.

# A relative prefix or DESTDIR is read in the folder the install was started in, as cmake's own
# copying reads it, and ".." is resolved in both: the bundle, the link and the record then name the
# same files, every one of them below DESTDIR.
get_filename_component(CMAKE_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  get_filename_component(_lumo_destdir "$ENV{DESTDIR}" ABSOLUTE)
  set(ENV{DESTDIR} "${_lumo_destdir}")
endif()

# A home folder for a prefix means its owner's plug-in folders (.vst3 and .vst), whatever HOME holds
# now: the default prefix, or the installing user's own home given with --prefix. Any other prefix
# is a system-wide tree (lib/vst3 and lib/vst).
set(_lumo_home "")
if(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
  get_filename_component(_lumo_home "$ENV{HOME}" ABSOLUTE)
endif()
if((NOT LUMO_USER_INSTALL_PREFIX STREQUAL "" AND CMAKE_INSTALL_PREFIX STREQUAL LUMO_USER_INSTALL_PREFIX)
   OR CMAKE_INSTALL_PREFIX STREQUAL _lumo_home)
  set(LUMO_VST3_DIR ".vst3")
  set(LUMO_VST_DIR ".vst")
else()
  set(LUMO_VST3_DIR "lib/vst3")
  set(LUMO_VST_DIR "lib/vst")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/LumoInstallOwners.cmake")
set(_lumo_user "${LUMO_RUNNING_USER}")
function(lumo_is_writable path out)
  execute_process(COMMAND test -w "${path}" RESULT_VARIABLE _status)
  if(_status EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Outside a staged install, the prefix must belong to the user who installs: root's files in a
# user's home (`sudo cmake --install build` without a prefix) are files that user can neither
# update nor remove, and a user's install into /usr fails half-way. Refused, naming the two
# installs that work.
if("$ENV{DESTDIR}" STREQUAL "")
  set(_lumo_folder "${CMAKE_INSTALL_PREFIX}")
  while(NOT EXISTS "${_lumo_folder}")
    get_filename_component(_lumo_folder "${_lumo_folder}" DIRECTORY)
  endwhile()
  lumo_owner_of("${_lumo_folder}" _lumo_owner)
  if(NOT _lumo_owner STREQUAL _lumo_user)
    message(FATAL_ERROR "Lumo V: not installed: ${_lumo_folder} belongs to the user with id ${_lumo_owner}, "
      "and this install runs as the user with id ${_lumo_user}, whose files there its owner could not "
      "update or remove. Install for yourself with\n"
      "    cmake --install build\n"
      "or for everyone with\n"
      "    sudo cmake --install build --prefix /usr")
  endif()
endif()

# The record of what an install wrote lies in the build folder, where the uninstall reads it. What
# root writes there (`sudo cmake --install build --prefix /usr`: the records' folder, the record,
# cmake's own list of the last install) belongs to the build's owner, so that the owner's own
# installs and uninstalls go on there; each record names the user who installed. A list of cmake's
# that its writer cannot write is replaced by whoever installs now.
lumo_owner_of("${LUMO_INSTALL_BUILD_DIR}" _lumo_build_owner)
function(lumo_refuse_unrecorded folder)
  lumo_owner_of("${folder}" _owner)
  if(_lumo_user STREQUAL _lumo_build_owner)
    set(_way "Give the folder back to yourself with\n    sudo chown ${_lumo_user} \"${folder}\"")
  else()
    set(_way "Install from a build of your own, or as the build's owner (the user with id ${_lumo_build_owner}).")
  endif()
  message(FATAL_ERROR "Lumo V: not installed: this install could not record what it writes, for the "
    "uninstall to remove it: ${folder} belongs to the user with id ${_owner}, and this install runs as "
    "the user with id ${_lumo_user}. ${_way}")
endfunction()
if(NOT IS_DIRECTORY "${LUMO_INSTALL_MANIFESTS}")
  lumo_is_writable("${LUMO_INSTALL_BUILD_DIR}" _lumo_writable)
  if(NOT _lumo_writable)
    lumo_refuse_unrecorded("${LUMO_INSTALL_BUILD_DIR}")
  endif()
  file(MAKE_DIRECTORY "${LUMO_INSTALL_MANIFESTS}")
endif()
lumo_give_to_build_owner("${LUMO_INSTALL_BUILD_DIR}" "${LUMO_INSTALL_MANIFESTS}")
lumo_is_writable("${LUMO_INSTALL_MANIFESTS}" _lumo_writable)
if(NOT _lumo_writable)
  lumo_refuse_unrecorded("${LUMO_INSTALL_MANIFESTS}")
endif()
if(CMAKE_INSTALL_COMPONENT)
  set(_lumo_cmake_list "${LUMO_INSTALL_BUILD_DIR}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(_lumo_cmake_list "${LUMO_INSTALL_BUILD_DIR}/install_manifest.txt")
endif()
if(EXISTS "${_lumo_cmake_list}")
  lumo_is_writable("${_lumo_cmake_list}" _lumo_writable)
  if(NOT _lumo_writable)
    file(REMOVE "${_lumo_cmake_list}")
  endif()
endif()
# cmake writes its list once this script has run, into the file that is there (keeping its owner).
if(_lumo_user STREQUAL "0")
  file(TOUCH "${_lumo_cmake_list}")
  lumo_give_to_build_owner("${LUMO_INSTALL_BUILD_DIR}" "${_lumo_cmake_list}")
endif()

# The record of this destination (the prefix, below DESTDIR when it is set): an earlier install
# there by another user is that user's to install over or remove.
set(LUMO_INSTALL_ROOT "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
string(MAKE_C_IDENTIFIER "${LUMO_INSTALL_ROOT}" _lumo_name)
string(MD5 _lumo_hash "${LUMO_INSTALL_ROOT}")
string(SUBSTRING "${_lumo_hash}" 0 8 _lumo_hash)
set(LUMO_INSTALL_RECORD "${LUMO_INSTALL_MANIFESTS}/${_lumo_name}-${_lumo_hash}.txt")
if(EXISTS "${LUMO_INSTALL_RECORD}")
  lumo_installer_of("${LUMO_INSTALL_RECORD}" _lumo_owner)
  if(NOT _lumo_owner STREQUAL _lumo_user AND NOT _lumo_user STREQUAL "0")
    message(FATAL_ERROR "Lumo V: not installed: the user with id ${_lumo_owner} installed into "
      "${LUMO_INSTALL_ROOT} from this build, and only that user can install there again or remove it.")
  endif()
endif()
