# Installation, where Linux hosts look for plug-ins:
#   lumo_install_plugin(<bundle>)
# installs the bundle (a folder "Lumo V.vst3" whose module is Contents/x86_64-linux/Lumo V.so) in
# the component "plugin", so that an install of that component alone (as the install tests make)
# keeps a record of its own, and adds the target "uninstall".
#
# `cmake --install <build>` installs for the user who configured the build: the prefix is then that
# user's home folder (as it was at configure time, whatever HOME holds at install time), the bundle
# goes into <home>/.vst3 and the VST2 module into <home>/.vst, the folders hosts scan for that user.
# With another prefix (`--prefix /usr`, or CMAKE_INSTALL_PREFIX at configure time) they go to
# <prefix>/lib/vst3 and <prefix>/lib/vst, unless that prefix is the installing user's own home. A
# relative prefix or DESTDIR is read in the folder the install was started in. With DESTDIR set,
# everything goes below it (a staged install, as packagers make it). Without DESTDIR an install into
# a folder that belongs to another user is refused before anything is written: `sudo cmake
# --install build` without a prefix would leave files of root's in the user's home, where that user
# can neither update nor remove them. The bundle is installed as the build made it, every file of
# it; the VST2 module is a link to the bundle's module, which finds its resources inside the bundle.
# Only the bundle is written: the user's data lives in the XDG folders and is never touched by an
# install, an update or an uninstall. The uninstall target removes exactly the files that the
# installs' records list (cmake/LumoUninstall.cmake), and fails when any of them stays; root's
# uninstall is `sudo cmake -P <build>/uninstall.cmake`, the same without a build tool. Neither
# root's install nor root's uninstall leaves a file of root's in the build folder, which stays its
# owner's to build, install and uninstall in.
set(LUMO_INSTALL_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/LumoWriteIfChanged.cmake")

function(lumo_install_plugin bundle)
  if(NOT DEFINED LUMO_USER_INSTALL_PREFIX)
    set(LUMO_USER_INSTALL_PREFIX "" CACHE INTERNAL "The home folder the default prefix names")
  endif()
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}" CACHE PATH "Installation prefix: the home folder installs for one user" FORCE)
    set(LUMO_USER_INSTALL_PREFIX "$ENV{HOME}" CACHE INTERNAL "The home folder the default prefix names")
  endif()
  set(_records "${PROJECT_BINARY_DIR}/install_manifests")
  install(CODE "
    set(LUMO_USER_INSTALL_PREFIX \"${LUMO_USER_INSTALL_PREFIX}\")
    set(LUMO_INSTALL_BUILD_DIR \"${PROJECT_BINARY_DIR}\")
    set(LUMO_INSTALL_MANIFESTS \"${_records}\")
    set(LUMO_UNINSTALL_SCRIPT \"${LUMO_INSTALL_SCRIPTS}/LumoUninstall.cmake\")
    include(\"${LUMO_INSTALL_SCRIPTS}/LumoInstallLayout.cmake\")" COMPONENT plugin)
  install(DIRECTORY "${bundle}" DESTINATION "\${LUMO_VST3_DIR}" USE_SOURCE_PERMISSIONS COMPONENT plugin)
  install(CODE "include(\"${LUMO_INSTALL_SCRIPTS}/LumoInstallRecord.cmake\")" COMPONENT plugin)
  # Root's uninstall runs no build tool (`sudo cmake -P build/uninstall.cmake`): one run as root
  # would leave files of its own in the build folder that its owner cannot write.
  set(_uninstall "${PROJECT_BINARY_DIR}/uninstall.cmake")
  lumo_write_if_changed("${_uninstall}" "# Removes what the installs from this build wrote: yours, or as root \
every one (cmake/LumoUninstall.cmake).
#   cmake -P ${_uninstall}
set(LUMO_MANIFEST_DIR [==[${_records}]==])
include([==[${LUMO_INSTALL_SCRIPTS}/LumoUninstall.cmake]==])
")
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DLUMO_UNINSTALL_BY_BUILD_TOOL=ON -P "${_uninstall}"
    COMMENT "Removing what the installs from this build wrote")
endfunction()
