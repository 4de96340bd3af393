# Part of the install script (cmake/LumoInstall.cmake), run once the bundle is copied, with what
# cmake/LumoInstallLayout.cmake set: the VST2 module, a link to the bundle's module that holds
# wherever the destination is unpacked, and the record of the destination for the uninstall.
#
# The record lists every file below DESTDIR, where it was written (cmake's own list in the build
# folder lists the last install only, wherever it went, and names the files without DESTDIR, where
# a package puts them). A file that an earlier install there wrote and this one did not (a resource
# since removed from the build) is removed, so that the installed bundle is the built one again.

set(_lumo_vst "${LUMO_INSTALL_ROOT}/${LUMO_VST_DIR}")
set(_lumo_module "${LUMO_INSTALL_ROOT}/${LUMO_VST3_DIR}/Lumo V.vst3/Contents/x86_64-linux/Lumo V.so")
file(MAKE_DIRECTORY "${_lumo_vst}")
file(RELATIVE_PATH _lumo_target "${_lumo_vst}" "${_lumo_module}")
message(STATUS "Installing: ${_lumo_vst}/Lumo V.so -> ${_lumo_target}")
file(REMOVE "${_lumo_vst}/Lumo V.so")
file(CREATE_LINK "${_lumo_target}" "${_lumo_vst}/Lumo V.so" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${LUMO_VST_DIR}/Lumo V.so")

list(TRANSFORM CMAKE_INSTALL_MANIFEST_FILES PREPEND "$ENV{DESTDIR}" OUTPUT_VARIABLE _lumo_files)
list(REMOVE_DUPLICATES _lumo_files)
if(EXISTS "${LUMO_INSTALL_RECORD}")
  file(STRINGS "${LUMO_INSTALL_RECORD}" _lumo_earlier REGEX "^[^#]")
  list(REMOVE_ITEM _lumo_earlier ${_lumo_files})
  if(_lumo_earlier)
    list(JOIN _lumo_earlier "\n" _lumo_text)
    file(WRITE "${LUMO_INSTALL_RECORD}.stale" "${_lumo_text}\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DLUMO_MANIFEST=${LUMO_INSTALL_RECORD}.stale"
      -P "${LUMO_UNINSTALL_SCRIPT}" RESULT_VARIABLE _lumo_status ERROR_VARIABLE _lumo_error)
    file(REMOVE "${LUMO_INSTALL_RECORD}.stale")
    if(NOT _lumo_status EQUAL 0)
      message(WARNING "Lumo V: ${_lumo_error}")
    endif()
    # What could not be removed stays for the uninstall.
    foreach(_lumo_file IN LISTS _lumo_earlier)
      if(EXISTS "${_lumo_file}" OR IS_SYMLINK "${_lumo_file}")
        list(APPEND _lumo_files "${_lumo_file}")
      endif()
    endforeach()
  endif()
endif()
list(JOIN _lumo_files "\n" _lumo_text)
file(WRITE "${LUMO_INSTALL_RECORD}" "# prefix ${LUMO_INSTALL_ROOT}\n# installer ${_lumo_user}\n${_lumo_text}\n")
lumo_give_to_build_owner("${LUMO_INSTALL_BUILD_DIR}" "${LUMO_INSTALL_RECORD}")
