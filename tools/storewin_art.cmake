# The storehouse window's and the level task window's demo sheets, drawn by
# tools/storewin/make_storewin_art.py; the script's own table names them.
set(STOREWIN_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/storewin/make_storewin_art.py)
set(STOREWIN_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${STOREWIN_ART_SCRIPT})
execute_process(COMMAND ${STOREWIN_ART_PYTHON} ${STOREWIN_ART_SCRIPT} --list
  OUTPUT_VARIABLE STOREWIN_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE STOREWIN_ART_LIST_RESULT)
if(NOT STOREWIN_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/storewin/make_storewin_art.py --list failed (is python3-pil installed?)")
endif()
foreach(sheet IN LISTS STOREWIN_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${sheet}
    COMMAND ${STOREWIN_ART_PYTHON} ${STOREWIN_ART_SCRIPT} ${MEDIA_DIR} ${sheet}
    DEPENDS ${STOREWIN_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py ${GOODS_TABLE}
    COMMENT "Drawing ${sheet}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${sheet})
endforeach()
