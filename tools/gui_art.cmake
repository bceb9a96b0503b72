# The GUI toolkit's demo sheets, drawn by tools/gui/make_gui_art.py; the
# script's own table names them.
set(GUI_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/gui/make_gui_art.py)
set(GUI_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GUI_ART_SCRIPT})
execute_process(COMMAND ${GUI_ART_PYTHON} ${GUI_ART_SCRIPT} --list
  OUTPUT_VARIABLE GUI_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE GUI_ART_LIST_RESULT)
if(NOT GUI_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/gui/make_gui_art.py --list failed (is python3-pil installed?)")
endif()
foreach(sheet IN LISTS GUI_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${sheet}
    COMMAND ${GUI_ART_PYTHON} ${GUI_ART_SCRIPT} ${MEDIA_DIR} ${sheet}
    DEPENDS ${GUI_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py
    COMMENT "Drawing ${sheet}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${sheet})
endforeach()
