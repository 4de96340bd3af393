# The plug-in controller beside the platform layer: the controller object, its parameters,
# plug-in state, undo history and MIDI assignments.
# jcl_preset is defined later (jucecorvanelib is added after vodizivudo); it is linked by name.
if(NOT TARGET vodizivudo_params OR NOT TARGET vst3sdk_layer OR NOT TARGET vodizivudo_processor
   OR NOT EXISTS "${PROJECT_SOURCE_DIR}/jucecorvanelib/src/Preset/CMakeLists.txt"
   OR NOT EXISTS "${PROJECT_SOURCE_DIR}/jucecorvanelib/src/PresetManager/CMakeLists.txt")
  message(STATUS "vodizivudo/src/VST3: dependencies not available, vodizivudo_controller not built")
  return()
endif()
add_library(vodizivudo_controller STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BaseController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerApply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerApplyServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComputerKeyboardNotes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerEditorHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerEngineExchange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerHostEdits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerInitSteps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerHardware.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerHardwareButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerHardwareParts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerMidi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerMidiLearn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerMidiInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerMessageListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerTimers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerParamAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerReservedServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerRuleHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerSamples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerSetup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerSlots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerSlotLoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerSlotInstrument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerSlotPreparation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SlotInstrumentFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerUndo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerUndoRecording.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerUnits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseVst2Wrapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuiParamController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuiToolkitLifetime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControllerDiagnostics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControllerMidiAssignments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControllerParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControllerPresetBinding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControllerUndoHistory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostBlockSlices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessedHostValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostDetection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LegacyMidiAssignments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiControllerNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NKSHostNotifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NKSKeyColours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NKSPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseControllerNKS.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParametersModifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceScopedTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PresetBrowserSetup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PresetUndoableChange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PluginCompatibility.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordValueMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReservedParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupChoices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupTiming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateBrowserEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateDebugDump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Timing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoSystem.cpp)
target_include_directories(vodizivudo_controller PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(vodizivudo_controller PUBLIC vst3sdk_layer vodizivudo_params vodizivudo_actions
  vodizivudo_processor vodizivudo_midi vodizivudo_remote jcl_midi jcl_preset jcl_presetmanager jcl_presetdb jcl_soundstore basictools
  PRIVATE lumo_warnings)

# The sound preview's stream player: decoding with the toolkit's readers on background threads,
# and its creator for the controller.
if(TARGET lumo_juce)
  add_library(vodizivudo_preview STATIC ${CMAKE_CURRENT_LIST_DIR}/PreviewStreamBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreviewStreamPlayer.cpp ${CMAKE_CURRENT_LIST_DIR}/SoundPreviewService.cpp)
  target_include_directories(vodizivudo_preview PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(vodizivudo_preview PUBLIC lumo_juce vodizivudo_controller basictools PRIVATE lumo_warnings)
endif()
