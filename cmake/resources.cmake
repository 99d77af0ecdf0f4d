# Qt resource files in resources/ (and any generated at configure time under the
# build tree); the fonts taken from the system's font packages come as an object
# file of their own (cmake/fonts.cmake).
file(GLOB PANEL_QRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.qrc)
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/fonts.cmake)
  include(${CMAKE_SOURCE_DIR}/cmake/fonts.cmake)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/translations.cmake)
  include(${CMAKE_SOURCE_DIR}/cmake/translations.cmake)
endif()
if(PANEL_FONT_OBJECTS)
  # Object files linked whole into every executable, like the objects below.
  add_custom_target(panel_fonts DEPENDS ${PANEL_FONT_OBJECTS})
  add_dependencies(panel panel_fonts)
  target_link_libraries(panel INTERFACE ${PANEL_FONT_OBJECTS})
endif()
if(PANEL_QRC OR PANEL_GENERATED_QRC)
  add_library(panel_res OBJECT ${PANEL_QRC} ${PANEL_GENERATED_QRC})
  target_link_libraries(panel_res PRIVATE Qt5::Core)
  target_sources(panel INTERFACE $<TARGET_OBJECTS:panel_res>)
  add_dependencies(panel panel_res)
endif()
