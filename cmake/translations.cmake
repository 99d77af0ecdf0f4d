# Languages for the device: every resources/translations/<name>.ts is compiled by
# lrelease into <build>/languages/<name>.qm, beside info_lang.txt, from where
# scripts/seed-root.sh puts them under a target root's /home/root/languages/.
# English is the source language: its translation file (inglese_en.ts) translates
# only the source texts that are not English; the others stay unfinished and show
# their source.
set(PANEL_LANGUAGES_DIR ${CMAKE_BINARY_DIR}/languages)
file(GLOB PANEL_TS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/translations/*.ts)
set_source_files_properties(${PANEL_TS} PROPERTIES OUTPUT_LOCATION ${PANEL_LANGUAGES_DIR})
# Only reviewed translations ship: an unfinished entry shows its source text.
qt5_add_translation(PANEL_QM ${PANEL_TS} OPTIONS -nounfinished)
configure_file(${CMAKE_SOURCE_DIR}/resources/translations/info_lang.txt ${PANEL_LANGUAGES_DIR}/info_lang.txt COPYONLY)
add_custom_target(languages ALL DEPENDS ${PANEL_QM})
