# The level map: its pictures and the layout files that go with them,
# written by tools/map/make_map_art.py; its own tables name them.
set(MAP_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/map/make_map_art.py)
set(MAP_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MAP_ART_SCRIPT})
execute_process(COMMAND ${MAP_ART_PYTHON} ${MAP_ART_SCRIPT} --list
  OUTPUT_VARIABLE MAP_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE MAP_ART_LIST_RESULT)
if(NOT MAP_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/map/make_map_art.py --list failed (is python3-pil installed?)")
endif()
foreach(file IN LISTS MAP_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${file}
    COMMAND ${MAP_ART_PYTHON} ${MAP_ART_SCRIPT} ${MEDIA_DIR} ${file}
    DEPENDS ${MAP_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py
    COMMENT "Drawing ${file}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${file})
endforeach()
