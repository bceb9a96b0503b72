# The game shell's demo images (logos, loading screens, menu, icon, dialog
# art), drawn by tools/shell/make_shell_art.py; the script's own table
# names them.
set(SHELL_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/shell/make_shell_art.py)
set(SHELL_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SHELL_ART_SCRIPT})
execute_process(COMMAND ${SHELL_ART_PYTHON} ${SHELL_ART_SCRIPT} --list
  OUTPUT_VARIABLE SHELL_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE SHELL_ART_LIST_RESULT)
if(NOT SHELL_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/shell/make_shell_art.py --list failed (is python3-pil installed?)")
endif()
foreach(sheet IN LISTS SHELL_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${sheet}
    COMMAND ${SHELL_ART_PYTHON} ${SHELL_ART_SCRIPT} ${MEDIA_DIR} ${sheet}
    DEPENDS ${SHELL_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py ${GOODS_TABLE}
    COMMENT "Drawing ${sheet}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${sheet})
endforeach()
