# The gardens, wells and rope boards demo art, drawn by
# tools/garden/make_garden_art.py; the script's own table names the images.
set(GARDEN_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/garden/make_garden_art.py)
set(GARDEN_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GARDEN_ART_SCRIPT})
execute_process(COMMAND ${GARDEN_ART_PYTHON} ${GARDEN_ART_SCRIPT} --list
  OUTPUT_VARIABLE GARDEN_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE GARDEN_ART_LIST_RESULT)
if(NOT GARDEN_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/garden/make_garden_art.py --list failed (is python3-pil installed?)")
endif()
foreach(image IN LISTS GARDEN_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${image}
    COMMAND ${GARDEN_ART_PYTHON} ${GARDEN_ART_SCRIPT} ${MEDIA_DIR} ${image}
    DEPENDS ${GARDEN_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py ${GOODS_TABLE}
    COMMENT "Drawing ${image}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${image})
endforeach()
