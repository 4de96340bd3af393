# Who owns what the installs and the uninstall meet, for the install script
# (cmake/LumoInstallLayout.cmake) and the uninstall (cmake/LumoUninstall.cmake).
#
# A record of an install names the user who installed (a line "# installer <id>"), not its file's
# owner: root's records, like everything else in the build folder, belong to the build's owner, who
# must be able to build, install and uninstall there after root did. A record of an earlier version,
# without that line, names its installer by its owner.

execute_process(COMMAND id -u OUTPUT_VARIABLE LUMO_RUNNING_USER OUTPUT_STRIP_TRAILING_WHITESPACE)

# The id of the owner of a file or folder, through links.
function(lumo_owner_of path out)
  execute_process(COMMAND stat -L -c %u "${path}" OUTPUT_VARIABLE _owner OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${_owner}" PARENT_SCOPE)
endfunction()

# The id of the user who made the install a record lists.
function(lumo_installer_of record out)
  file(STRINGS "${record}" _line REGEX "^# installer [0-9]+$" LIMIT_COUNT 1)
  if(_line)
    string(REGEX REPLACE "^# installer " "" _installer "${_line}")
  else()
    lumo_owner_of("${record}" _installer)
  endif()
  set(${out} "${_installer}" PARENT_SCOPE)
endfunction()

# The owner of the build folder, as "<user id>:<group id>".
function(lumo_build_owner build out)
  execute_process(COMMAND stat -L -c %u:%g "${build}" OUTPUT_VARIABLE _owner OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${_owner}" PARENT_SCOPE)
endfunction()

# As root, gives the files and folders named (the link itself, for a link) to the owner of the
# build folder; as any other user, or in a build of root's, does nothing.
function(lumo_give_to_build_owner build)
  if(NOT LUMO_RUNNING_USER STREQUAL "0" OR NOT ARGN)
    return()
  endif()
  lumo_build_owner("${build}" _owner)
  if(NOT _owner MATCHES "^0:")
    execute_process(COMMAND chown -h "${_owner}" ${ARGN})
  endif()
endfunction()
