# The characters' demo art (body parts, thought bubbles, the pointing ring),
# drawn by tools/pers/make_pers_art.py; the script's own table names the
# images.
set(PERS_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/pers/make_pers_art.py)
set(PERS_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PERS_ART_SCRIPT})
execute_process(COMMAND ${PERS_ART_PYTHON} ${PERS_ART_SCRIPT} --list
  OUTPUT_VARIABLE PERS_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE PERS_ART_LIST_RESULT)
if(NOT PERS_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/pers/make_pers_art.py --list failed (is python3-pil installed?)")
endif()
foreach(image IN LISTS PERS_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${image}
    COMMAND ${PERS_ART_PYTHON} ${PERS_ART_SCRIPT} ${MEDIA_DIR} ${image}
    DEPENDS ${PERS_ART_SCRIPT} ${CMAKE_CURRENT_SOURCE_DIR}/pers/make_pers_data.py ${GOODS_TABLE}
            ${CMAKE_SOURCE_DIR}/tools/imagegen.py
    COMMENT "Drawing ${image}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${image})
endforeach()
