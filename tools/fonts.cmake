# The demo bitmap fonts, drawn by tools/fonts/make_fonts.py: a ".fnt" table
# and its PNG atlas per font, both from one run of the script.
set(FONT_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/fonts/make_fonts.py)
set(FONT_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FONT_SCRIPT})
execute_process(COMMAND ${FONT_PYTHON} ${FONT_SCRIPT} --list
  OUTPUT_VARIABLE FONT_FILES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE FONT_LIST_RESULT)
if(NOT FONT_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/fonts/make_fonts.py --list failed (are python3-pil and fonts-dejavu-core installed?)")
endif()
foreach(file IN LISTS FONT_FILES)
  if(file MATCHES "^(.*)\\.fnt$")
    set(font ${CMAKE_MATCH_1})
    add_custom_command(OUTPUT ${MEDIA_DIR}/${font}.fnt ${MEDIA_DIR}/${font}.png
      COMMAND ${FONT_PYTHON} ${FONT_SCRIPT} ${MEDIA_DIR} ${font}
      DEPENDS ${FONT_SCRIPT}
      COMMENT "Drawing ${font}" VERBATIM)
    list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${font}.fnt ${MEDIA_DIR}/${font}.png)
  endif()
endforeach()
