# The production buildings' demo art, drawn by
# tools/buildings/make_building_art.py; the script's own table names the images.
set(BUILDING_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/buildings/make_building_art.py)
set(BUILDING_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BUILDING_ART_SCRIPT}
  ${CMAKE_CURRENT_SOURCE_DIR}/buildings/make_building_data.py)
execute_process(COMMAND ${BUILDING_ART_PYTHON} ${BUILDING_ART_SCRIPT} --list
  OUTPUT_VARIABLE BUILDING_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE BUILDING_ART_LIST_RESULT)
if(NOT BUILDING_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/buildings/make_building_art.py --list failed (is python3-pil installed?)")
endif()
foreach(image IN LISTS BUILDING_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${image}
    COMMAND ${BUILDING_ART_PYTHON} ${BUILDING_ART_SCRIPT} ${MEDIA_DIR} ${image}
    DEPENDS ${BUILDING_ART_SCRIPT} ${CMAKE_CURRENT_SOURCE_DIR}/buildings/make_building_data.py
      ${CMAKE_SOURCE_DIR}/tools/imagegen.py ${GOODS_TABLE}
    COMMENT "Drawing ${image}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${image})
endforeach()
