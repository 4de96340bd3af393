# PCRE for POCO's package: its configuration looks PCRE up through its own FindPCRE.cmake, after
# the project's module folder, at every find_package(Poco) (a dozen a configure, one a folder that
# uses it). Its module asks pkg-config first, for a "pcre" that Debian names "libpcre": that call
# fails every time, and with pkg-config's own start it cost some 10 ms a search (0.5 s of a
# configure). This is that module without it: the same paths found, the same Pcre::Pcre.
include(FindPackageHandleStandardArgs)

find_path(PCRE_INCLUDE_DIR
  NAMES pcre.h
  HINTS ${PCRE_ROOT_DIR}/include ${PCRE_ROOT_INCLUDE_DIRS}
  DOC "Specify the include directory containing pcre.h")
find_library(PCRE_LIBRARY
  NAMES pcre
  HINTS ${PCRE_ROOT_DIR}/lib ${PCRE_ROOT_LIBRARY_DIRS}
  DOC "Specify the lib directory containing pcre")

find_package_handle_standard_args(PCRE
  FOUND_VAR PCRE_FOUND
  REQUIRED_VARS PCRE_LIBRARY PCRE_INCLUDE_DIR)

if(PCRE_FOUND)
  set(PCRE_LIBRARIES ${PCRE_LIBRARY})
  set(PCRE_INCLUDE_DIRS ${PCRE_INCLUDE_DIR})
  set(PCRE_DEFINITIONS "")
endif()

if(PCRE_FOUND AND NOT TARGET Pcre::Pcre)
  add_library(Pcre::Pcre UNKNOWN IMPORTED)
  set_target_properties(Pcre::Pcre PROPERTIES
    IMPORTED_LOCATION "${PCRE_LIBRARY}"
    INTERFACE_COMPILE_OPTIONS ""
    INTERFACE_INCLUDE_DIRECTORIES "${PCRE_INCLUDE_DIR}")
endif()

mark_as_advanced(PCRE_INCLUDE_DIR PCRE_LIBRARY)
