# The farm objects' demo art (buyers' arrows, queue icons), drawn by
# tools/farm/make_farm_art.py; the script's own table names the images.
set(FARM_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/farm/make_farm_art.py)
set(FARM_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FARM_ART_SCRIPT})
execute_process(COMMAND ${FARM_ART_PYTHON} ${FARM_ART_SCRIPT} --list
  OUTPUT_VARIABLE FARM_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE FARM_ART_LIST_RESULT)
if(NOT FARM_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/farm/make_farm_art.py --list failed (is python3-pil installed?)")
endif()
foreach(image IN LISTS FARM_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${image}
    COMMAND ${FARM_ART_PYTHON} ${FARM_ART_SCRIPT} ${MEDIA_DIR} ${image}
    DEPENDS ${FARM_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py ${GOODS_TABLE}
    COMMENT "Drawing ${image}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${image})
endforeach()
