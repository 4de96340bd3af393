# MIDI output to hardware controllers: the controller descriptions and their actions, the action
# senders, the output manager with its queues and sender thread, and its binding to the
# controller (no JUCE); the JUCE MIDI output ports beside it when the toolkit is built.
if(NOT TARGET vodizivudo_controller)
  message(STATUS "vodizivudo/src/Midi: the controller is not available, vodizivudo_midi_output not built")
  return()
endif()
add_library(vodizivudo_midi_output STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ControllerDescriptionReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControllerActionReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionSenders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputMidiManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputMidiManagerSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputMidiQueues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControllerOutputMidi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HubMidiSendPorts.cpp)
target_include_directories(vodizivudo_midi_output PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(vodizivudo_midi_output PUBLIC vodizivudo_controller vodizivudo_midi vodizivudo_params jcl_midi
  basictools Threads::Threads PRIVATE lumo_warnings)

if(TARGET lumo_juce)
  add_library(vodizivudo_midi_ports_juce STATIC ${CMAKE_CURRENT_LIST_DIR}/JuceMidiOutputPorts.cpp)
  target_include_directories(vodizivudo_midi_ports_juce PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(vodizivudo_midi_ports_juce PUBLIC vodizivudo_midi_output lumo_juce PRIVATE lumo_warnings)
endif()

# The hardware-controller manager and the screen trees of controllers with a display, built from
# their SysEx UI XML.
file(GLOB_RECURSE _hw_controller_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/Controllers/*.cpp")
add_library(vodizivudo_hw_controllers STATIC ${CMAKE_CURRENT_LIST_DIR}/OutputHWManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputHWManagerEntryLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputHWManagerEntryParts.cpp ${CMAKE_CURRENT_LIST_DIR}/OutputHWManagerTextLines.cpp
  ${_hw_controller_sources})
target_include_directories(vodizivudo_hw_controllers PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(vodizivudo_hw_controllers PUBLIC vodizivudo_midi_output jcl_signals jcl_declarative_core
  PRIVATE lumo_warnings)
