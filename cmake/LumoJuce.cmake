# JUCE 7 from Debian's juce-modules-source, compiled once into one static library.
# Every target that needs JUCE links lumo_juce; nothing else compiles JUCE modules.
# Builds without the GUI get only what reads the user's MIDI files, JUCE's core and audio basics,
# as lumo_juce_midi (never both in one build).

set(LUMO_JUCE_MODULES_DIR "/usr/share/juce/modules" CACHE PATH "Folder of the JUCE modules")
if(NOT EXISTS "${LUMO_JUCE_MODULES_DIR}/juce_core/juce_core.h")
  message(FATAL_ERROR "JUCE modules not found in ${LUMO_JUCE_MODULES_DIR}: run scripts/setup")
endif()

find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
if(LUMO_BUILD_GUI)
  set(_juce_target lumo_juce)
  set(LUMO_JUCE_MODULE_LIST
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_opengl juce_audio_basics juce_audio_devices juce_audio_formats)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LUMO_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  pkg_check_modules(LUMO_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(LUMO_ALSA REQUIRED IMPORTED_TARGET alsa)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  find_package(OpenGL REQUIRED)
else()
  set(_juce_target lumo_juce_midi)
  set(LUMO_JUCE_MODULE_LIST juce_core juce_audio_basics)
endif()

set(_juce_sources "")
set(_juce_defs
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_USE_MP3AUDIOFORMAT=1
  JUCE_JACK=0
  JUCE_ALSA=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
  $<$<CONFIG:Debug>:DEBUG=1>
  $<$<CONFIG:Debug>:_DEBUG=1>
  $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)
foreach(m IN LISTS LUMO_JUCE_MODULE_LIST)
  string(TOUPPER ${m} _upper)
  list(APPEND _juce_defs JUCE_MODULE_AVAILABLE_${m}=1)
endforeach()
# The modules compile in a few units of several modules each, which parse the headers they share
# (juce_core's above all) once: the ten modules of the GUI build in four units (five in the
# sanitizer builds). Only these groups go together: some modules define an internal class or function again
# that another has already (juce_gui_basics' X11 window association in juce_gui_extra and
# juce_opengl, juce_audio_basics' MIDI data concatenator in juce_audio_devices, juce_core's null var
# in juce_data_structures), and juce_opengl's X11 code does not compile after juce_gui_basics' or
# juce_gui_extra's. juce_graphics' definitions of its own (below) are then those of its unit, which
# uses none of the names they replace elsewhere; the sanitizer builds, which leave out one of its
# checks, keep it a unit of its own. A unit names the modules by their installed paths, so its
# text, and its compiler cache entry, are the same in every clone.
set(_juce_groups "juce_core|juce_events|juce_graphics"
  "juce_data_structures|juce_audio_basics|juce_audio_formats|juce_opengl"
  "juce_audio_devices|juce_gui_extra")
if(NOT LUMO_SANITIZE STREQUAL "")
  list(TRANSFORM _juce_groups REPLACE "\\|juce_graphics$" "")
endif()
# With the fuzz programs, juce_audio_basics (whose MIDI file reader a fuzz target reads with) is a
# unit of its own too, the other modules of its group compiled as the code no target fuzzes (below).
if(LUMO_UNFUZZED_FLAGS)
  list(TRANSFORM _juce_groups REPLACE "\\|juce_audio_basics\\|" "|")
endif()
set(_juce_alone ${LUMO_JUCE_MODULE_LIST})
foreach(_group IN LISTS _juce_groups)
  string(REPLACE "|" ";" _group "${_group}")
  set(_all_here TRUE)
  foreach(m IN LISTS _group)
    if(NOT m IN_LIST LUMO_JUCE_MODULE_LIST)
      set(_all_here FALSE)
    endif()
  endforeach()
  if(NOT _all_here)
    continue()
  endif()
  list(GET _group 0 _first)
  set(_unit_text "// Made by the build (cmake/LumoJuce.cmake): JUCE modules compiled as one unit.\n")
  foreach(m IN LISTS _group)
    string(APPEND _unit_text "#include \"${LUMO_JUCE_MODULES_DIR}/${m}/${m}.cpp\"\n")
    list(REMOVE_ITEM _juce_alone ${m})
    set(_juce_unit_of_${m} "${PROJECT_BINARY_DIR}/juce/${_first}_unit.cpp")
  endforeach()
  set(_unit "${PROJECT_BINARY_DIR}/juce/${_first}_unit.cpp")
  file(CONFIGURE OUTPUT "${_unit}" CONTENT "${_unit_text}")
  # A unit of its own already: not for the tree's unity batches (cmake/LumoUnity.cmake).
  set_source_files_properties("${_unit}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  list(APPEND _juce_sources "${_unit}")
endforeach()
foreach(m IN LISTS _juce_alone)
  list(APPEND _juce_sources "${LUMO_JUCE_MODULES_DIR}/${m}/${m}.cpp")
  set(_juce_unit_of_${m} "${LUMO_JUCE_MODULES_DIR}/${m}/${m}.cpp")
endforeach()

# The PNG and JPEG readers' error handling (cmake/juce/ImageReadErrors.cpp says why).
if(LUMO_BUILD_GUI)
  list(APPEND _juce_sources "${CMAKE_CURRENT_LIST_DIR}/juce/ImageReadErrors.cpp")
  set(_guarded_image_calls png_set_error_fn png_set_read_fn png_read_info jpeg_read_header jpeg_calc_output_dimensions
    jpeg_start_decompress jpeg_read_scanlines jpeg_finish_decompress)
  list(TRANSFORM _guarded_image_calls REPLACE "^(.+)$" "\\1=lumo_\\1" OUTPUT_VARIABLE _guarded_image_renames)
  set_property(SOURCE "${_juce_unit_of_juce_graphics}" APPEND PROPERTY
    COMPILE_DEFINITIONS ${_guarded_image_renames})
endif()
add_library(${_juce_target} STATIC ${_juce_sources})
target_include_directories(${_juce_target} SYSTEM PUBLIC "${LUMO_JUCE_MODULES_DIR}")
target_compile_definitions(${_juce_target} PUBLIC ${_juce_defs})
target_compile_options(${_juce_target} PRIVATE -w)
# Line tables only for JUCE's own modules (enough for a stack trace through them): full debug info
# costs a fifth more compile time and three times the object size. The sanitizer builds have no
# more than that anyway.
if(LUMO_SANITIZE STREQUAL "")
  target_compile_options(${_juce_target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
endif()
# JUCE's GIF decoder, which makes the X11 dragging-hand cursor from its built-in image, reads its
# bit buffer two bytes before its start (inside the decoder, at the first block of every GIF): the
# undefined-behaviour check would end any program that shows that cursor, and every fuzzing run of
# a GIF. JUCE is called, not ours to mend; only that module's bounds check is left out.
if(LUMO_SANITIZE STREQUAL "address" AND LUMO_BUILD_GUI)
  set_source_files_properties("${_juce_unit_of_juce_graphics}" PROPERTIES COMPILE_OPTIONS "-fno-sanitize=bounds")
  # The MP3 decoder's too, by function (cmake/juce/sanitizer-ignore.txt says why): the rest of its
  # unit keeps the check. GCC has no such list.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set_property(SOURCE "${_juce_unit_of_juce_audio_formats}" APPEND PROPERTY
      COMPILE_OPTIONS "-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/juce/sanitizer-ignore.txt")
  endif()
endif()
# In the AddressSanitizer build with the fuzz programs, the modules no fuzz target parses with
# compile without libFuzzer's coverage and unoptimised, as the tree's code that no target steers
# (cmake/LumoBuild.cmake): the targets reach the user-interface modules only to make components,
# and parse through juce_core, juce_graphics' image readers and juce_audio_basics' MIDI file reader,
# which keep both.
if(LUMO_UNFUZZED_FLAGS AND LUMO_BUILD_GUI)
  set(_juce_unfuzzed_units "")
  foreach(m juce_gui_basics juce_gui_extra juce_audio_devices juce_data_structures juce_audio_formats juce_opengl)
    list(APPEND _juce_unfuzzed_units "${_juce_unit_of_${m}}")
  endforeach()
  list(REMOVE_DUPLICATES _juce_unfuzzed_units)
  set_property(SOURCE ${_juce_unfuzzed_units} APPEND PROPERTY COMPILE_OPTIONS ${LUMO_UNFUZZED_FLAGS})
endif()
target_link_libraries(${_juce_target} PUBLIC ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS} rt)
if(LUMO_BUILD_GUI)
  target_link_libraries(lumo_juce PUBLIC
    PkgConfig::LUMO_FREETYPE PkgConfig::LUMO_FONTCONFIG PkgConfig::LUMO_ALSA PNG::PNG JPEG::JPEG OpenGL::GL)
endif()
