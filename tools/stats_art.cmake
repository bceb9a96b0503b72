# The statistics window's and the achievements screen's art, drawn by
# tools/stats/make_stats_art.py; the script's own table names them.
set(STATS_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/stats/make_stats_art.py)
set(STATS_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${STATS_ART_SCRIPT})
execute_process(COMMAND ${STATS_ART_PYTHON} ${STATS_ART_SCRIPT} --list
  OUTPUT_VARIABLE STATS_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE STATS_ART_LIST_RESULT)
if(NOT STATS_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/stats/make_stats_art.py --list failed (is python3-pil installed?)")
endif()
foreach(sheet IN LISTS STATS_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${sheet}
    COMMAND ${STATS_ART_PYTHON} ${STATS_ART_SCRIPT} ${MEDIA_DIR} ${sheet}
    DEPENDS ${STATS_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py ${GOODS_TABLE}
    COMMENT "Drawing ${sheet}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${sheet})
endforeach()
