# Removes what `cmake --install` wrote, as its records list it: each file or link, then the
# bundle's folders once they are empty. Folders that hold anything else (the hosts' plug-in folders,
# files a user put there) stay. Each destination installed into has a record of its own in the
# build's "install_manifests" folder, so that an install elsewhere does not make the uninstall forget
# this one; a staged install's record names the files below its DESTDIR, where they were written.
# A record names the user who installed: another user's install is left to that user (root
# removes every one). Fails when anything it was to remove stays, naming it; what stays stays
# recorded. It makes nothing in the build folder (it only removes the records it emptied). Run:
#   cmake -P <build>/uninstall.cmake
#     every destination's install: the uninstall target's command, and root's (the build writes
#     that script, which names the build's records)
#   cmake -DLUMO_MANIFEST_DIR=<build>/install_manifests [-DLUMO_PREFIX=<prefix>] -P LumoUninstall.cmake
#     every destination's install (or only that prefix's, DESTDIR before it for a staged install);
#     a record whose files are all gone goes too
#   cmake -DLUMO_MANIFEST=<manifest file> -P LumoUninstall.cmake
#     the files of one list (cmake's own, for instance install_manifest_plugin.txt)
include("${CMAKE_CURRENT_LIST_DIR}/LumoInstallOwners.cmake")
set(_user "${LUMO_RUNNING_USER}")
# The records lie in the build folder's "install_manifests".
get_filename_component(_build "${LUMO_MANIFEST_DIR}" DIRECTORY)

# The uninstall target, run by root in a build of another user's: the build tool it runs under
# writes files of its own into the build folder as root (its log of commands, made or rewritten,
# and whatever it regenerates), which the build's owner then cannot write, and the next build there
# fails. Root's uninstall runs no build tool; what the build tool has made root's so far goes back
# to the owner, and the uninstall fails, so that the build tool records nothing more.
if(LUMO_UNINSTALL_BY_BUILD_TOOL AND _user STREQUAL "0")
  lumo_build_owner("${_build}" _build_owner)
  if(NOT _build_owner MATCHES "^0:")
    # The records keep the ownership that names their installer in an earlier version's build.
    execute_process(COMMAND find "${_build}" -path "${LUMO_MANIFEST_DIR}" -prune
      -o -user 0 -exec chown -h "${_build_owner}" {} +)
    string(REGEX REPLACE ":.*" "" _build_owner "${_build_owner}")
    message(FATAL_ERROR "Lumo V: nothing was uninstalled: a build tool run as root writes files of its own "
      "into the build folder ${_build}, which its owner (the user with id ${_build_owner}) could "
      "then not build in. Uninstall as root with\n"
      "    sudo cmake -P \"${_build}/uninstall.cmake\"\n"
      "which runs no build tool; its owner uninstalls with\n"
      "    cmake --build build --target uninstall")
  endif()
endif()

set(_manifests "")
if(LUMO_MANIFEST)
  if(NOT EXISTS "${LUMO_MANIFEST}")
    message(FATAL_ERROR "No install manifest at '${LUMO_MANIFEST}': nothing was installed from this build")
  endif()
  set(_manifests "${LUMO_MANIFEST}")
elseif(LUMO_MANIFEST_DIR)
  file(GLOB _candidates "${LUMO_MANIFEST_DIR}/*.txt")
  foreach(_candidate IN LISTS _candidates)
    # The first line names the prefix: "# prefix <path>".
    file(STRINGS "${_candidate}" _first LIMIT_COUNT 1)
    string(REGEX REPLACE "^# prefix " "" _prefix "${_first}")
    if(NOT LUMO_PREFIX OR _prefix STREQUAL LUMO_PREFIX)
      list(APPEND _manifests "${_candidate}")
    endif()
  endforeach()
  if(NOT _manifests)
    message(FATAL_ERROR "No install manifest in '${LUMO_MANIFEST_DIR}' (prefix '${LUMO_PREFIX}'): nothing was installed there from this build")
  endif()
else()
  message(FATAL_ERROR "Give LUMO_MANIFEST_DIR or LUMO_MANIFEST")
endif()

set(_kept "")
set(_others "")
foreach(_manifest IN LISTS _manifests)
  file(STRINGS "${_manifest}" _lines)
  # Another user's install: its files are that user's to remove (an attempt would only fail file by
  # file).
  lumo_installer_of("${_manifest}" _owner)
  if(LUMO_MANIFEST_DIR AND NOT _owner STREQUAL _user AND NOT _user STREQUAL "0")
    file(STRINGS "${_manifest}" _first LIMIT_COUNT 1)
    string(REGEX REPLACE "^# prefix " "" _prefix "${_first}")
    list(APPEND _others "${_prefix} (installed by the user with id ${_owner})")
    continue()
  endif()
  set(_files "")
  foreach(_line IN LISTS _lines)
    if(NOT _line MATCHES "^#")
      list(APPEND _files "${_line}")
    endif()
  endforeach()
  set(_folders "")
  set(_stays "")
  foreach(_file IN LISTS _files)
    if(EXISTS "${_file}" OR IS_SYMLINK "${_file}")
      message(STATUS "Removing: ${_file}")
      file(REMOVE "${_file}")
      if(EXISTS "${_file}" OR IS_SYMLINK "${_file}")
        list(APPEND _stays "${_file}")
      endif()
    endif()
    # The bundle's own folders, from the file's up to the bundle itself.
    string(FIND "${_file}" ".vst3/" _bundle_end)
    if(_bundle_end GREATER -1)
      math(EXPR _bundle_length "${_bundle_end} + 5")
      string(SUBSTRING "${_file}" 0 ${_bundle_length} _bundle)
      get_filename_component(_folder "${_file}" DIRECTORY)
      string(FIND "${_folder}" "${_bundle}" _at)
      while(_at EQUAL 0)
        list(APPEND _folders "${_folder}")
        get_filename_component(_folder "${_folder}" DIRECTORY)
        string(FIND "${_folder}" "${_bundle}" _at)
      endwhile()
    endif()
  endforeach()
  # Deepest first, so a folder is empty once its sub-folders are gone.
  list(REMOVE_DUPLICATES _folders)
  list(SORT _folders ORDER DESCENDING)
  foreach(_folder IN LISTS _folders)
    file(GLOB _left "${_folder}/*" "${_folder}/.*")
    if(IS_DIRECTORY "${_folder}" AND NOT _left)
      file(REMOVE_RECURSE "${_folder}")
    endif()
  endforeach()
  if(NOT LUMO_MANIFEST AND NOT _stays)
    file(REMOVE "${_manifest}")
  endif()
  list(APPEND _kept ${_stays})
endforeach()

set(_problems "")
if(_kept)
  list(LENGTH _kept _count)
  list(SUBLIST _kept 0 5 _first_kept)
  list(JOIN _first_kept "\n    " _text)
  string(APPEND _problems "Installed files could not be removed (${_count} in all, the first of them below); "
    "they stay recorded for the next uninstall:\n    ${_text}\n")
endif()
if(_others)
  list(JOIN _others "\n    " _text)
  string(APPEND _problems "Installs of another user were left in place; that user removes them with the "
    "same command, root with\n    sudo cmake -P \"${_build}/uninstall.cmake\"\n"
    "The installs left:\n    ${_text}\n")
endif()
if(_problems)
  message(FATAL_ERROR "Lumo V: not everything was uninstalled.\n${_problems}")
endif()
