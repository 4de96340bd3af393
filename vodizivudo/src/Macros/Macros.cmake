# Macros and parameter mapping: the mapping manager (no JUCE) and its host over the controller.
# jcl_preset is defined later (jucecorvanelib is added after vodizivudo); it is linked by name.
if(NOT TARGET vodizivudo_controller)
  message(STATUS "vodizivudo/src/Macros: the controller is not available, vodizivudo_macros not built")
  return()
endif()
add_library(vodizivudo_macros STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingModulation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingSlots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingPresetLoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingMacros.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingInstrumentData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingAudio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingAssign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingHardwareSlots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingOlderPresets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingEdits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingQueries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingDestinations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMappingDefaultMacros.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioMappingTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControllerParamMappingMgr.cpp)
target_include_directories(vodizivudo_macros PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(vodizivudo_macros PUBLIC vodizivudo_controller vodizivudo_params basictools
  PRIVATE lumo_warnings)

# The editor's side: the parameter selector and the macro panel (with the toolkit built).
if(TARGET vodizivudo_editor)
  add_library(vodizivudo_macros_gui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ParamSelector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacroContentPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacroPanelSelection.cpp)
  target_include_directories(vodizivudo_macros_gui PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(vodizivudo_macros_gui PUBLIC vodizivudo_macros vodizivudo_editor PRIVATE lumo_warnings)
endif()
