# Languages for the device: every resources/translations/<name>.ts is compiled by
# lrelease into <build>/languages/<name>.qm, beside info_lang.txt, from where
# scripts/seed-root.sh puts them under a target root's /home/root/languages/.
# English is the source language: its translation file carries no translations.
set(PANEL_LANGUAGES_DIR ${CMAKE_BINARY_DIR}/languages)
file(GLOB PANEL_TS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/translations/*.ts)
set(_english_ts ${CMAKE_BINARY_DIR}/generated/translations/inglese_en.ts)
file(WRITE ${_english_ts}.new
  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"en_GB\">\n</TS>\n")
configure_file(${_english_ts}.new ${_english_ts} COPYONLY)
set_source_files_properties(${PANEL_TS} ${_english_ts} PROPERTIES OUTPUT_LOCATION ${PANEL_LANGUAGES_DIR})
# Only reviewed translations ship: an unfinished entry shows its English source.
qt5_add_translation(PANEL_QM ${PANEL_TS} ${_english_ts} OPTIONS -nounfinished)
configure_file(${CMAKE_SOURCE_DIR}/resources/translations/info_lang.txt ${PANEL_LANGUAGES_DIR}/info_lang.txt COPYONLY)
add_custom_target(languages ALL DEPENDS ${PANEL_QM})
