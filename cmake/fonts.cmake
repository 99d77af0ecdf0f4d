# The seven fonts the translator registers are taken at build time from Debian's
# font packages (see scripts/install-deps.sh), copied into the build tree and
# compiled in under the resource paths the program uses (":/font/...").
#
# They are stored uncompressed, so the program registers them straight from its
# mapped file (only the pages that drawing touches are read), and written into
# an object file by rcc itself: compiling 11 MB of fonts as C++ source would
# take longer than the rest of the program.
#
#   resource name       package                 file
set(PANEL_FONTS
  "VeraIt.ttf|fonts-dejavu-extra|dejavu/DejaVuSans-Oblique.ttf"
  "DejaVuSans.ttf|fonts-dejavu-core|dejavu/DejaVuSans.ttf"
  "cinese.ttf|fonts-wqy-microhei|wqy/wqy-microhei.ttc"
  "osaka.unicode.ttf|fonts-vlgothic|vlgothic/VL-Gothic-Regular.ttf"
  "georgia.ttf|fonts-dejavu-core|dejavu/DejaVuSerif.ttf"
  "nepali.ttf|fonts-lohit-deva|lohit-devanagari/Lohit-Devanagari.ttf"
  "greco.ttf|fonts-gfs-didot|didot/GFSDidot.otf"
)
set(PANEL_FONT_DIRS /usr/share/fonts/truetype /usr/share/fonts/opentype /usr/share/fonts)

set(_font_out ${CMAKE_BINARY_DIR}/generated/fonts)
set(_font_qrc_body "")
foreach(entry ${PANEL_FONTS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 res_name)
  list(GET parts 1 package)
  list(GET parts 2 rel_path)
  set(_font_src "")
  foreach(dir ${PANEL_FONT_DIRS})
    if(NOT _font_src AND EXISTS ${dir}/${rel_path})
      set(_font_src ${dir}/${rel_path})
    endif()
  endforeach()
  if(NOT _font_src)
    message(FATAL_ERROR "Font ${rel_path} not found: install the Debian package ${package} "
                        "(scripts/install-deps.sh installs everything the build needs)")
  endif()
  configure_file(${_font_src} ${_font_out}/font/${res_name} COPYONLY)
  string(APPEND _font_qrc_body "    <file>font/${res_name}</file>\n")
endforeach()

file(WRITE ${_font_out}/fonts.qrc.new
  "<RCC>\n  <qresource prefix=\"/\">\n${_font_qrc_body}  </qresource>\n</RCC>\n")
configure_file(${_font_out}/fonts.qrc.new ${_font_out}/fonts.qrc COPYONLY)
qt5_add_big_resources(PANEL_FONT_OBJECTS ${_font_out}/fonts.qrc OPTIONS -no-compress)
