# The controller's side of the editor: the parameter controllers the editor's widgets bind
# through. Included by the controller's folder once the controller target exists; the widget
# library (jcl_graphics) is defined later and linked by name.
if(NOT LUMO_BUILD_GUI OR NOT TARGET vodizivudo_controller)
  return()
endif()
add_library(vodizivudo_editor STATIC ${CMAKE_CURRENT_LIST_DIR}/VuvorGuiParamController.cpp)
target_include_directories(vodizivudo_editor PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(vodizivudo_editor PUBLIC vodizivudo_controller jcl_graphics PRIVATE lumo_warnings)
