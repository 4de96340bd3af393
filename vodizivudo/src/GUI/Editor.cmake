# The controller's side of the editor: the parameter controllers the editor's widgets bind
# through, the plug-in's UI builder, the root component, the view the host embeds and the
# controller's editor that keeps them. Included by the controller's folder once the controller
# target exists; the widget and builder libraries (jcl_graphics, jcl_builder) are defined later
# and linked by name.
if(NOT LUMO_BUILD_GUI OR NOT TARGET vodizivudo_controller)
  return()
endif()
add_library(vodizivudo_editor STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VuvorGuiParamController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiLearnFollower.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VuvorUIBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VuvorViewComp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VuvorBaseView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorUndoKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorBrowserKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorNotices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComputerKeyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControllerEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControllerEditorSlots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FreeMemory.cpp)
target_include_directories(vodizivudo_editor PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(vodizivudo_editor PUBLIC vodizivudo_controller jcl_graphics jcl_builder PRIVATE vst3sdk_juce_display lumo_warnings)
