# Qt resource files in resources/ (and any generated at configure time under the
# build tree, such as the fonts taken from the system's font packages).
file(GLOB PANEL_QRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.qrc)
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/fonts.cmake)
  include(${CMAKE_SOURCE_DIR}/cmake/fonts.cmake)
endif()
if(PANEL_QRC OR PANEL_GENERATED_QRC)
  add_library(panel_res OBJECT ${PANEL_QRC} ${PANEL_GENERATED_QRC})
  target_link_libraries(panel_res PRIVATE Qt5::Core)
  target_sources(panel INTERFACE $<TARGET_OBJECTS:panel_res>)
  add_dependencies(panel panel_res)
endif()
