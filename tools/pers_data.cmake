# The characters' demo text data (set lists, skeletons, animations, the
# thought bubble's table), written by tools/pers/make_pers_data.py from one
# template.
set(PERS_DATA_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/pers/make_pers_data.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PERS_DATA_SCRIPT})
execute_process(COMMAND /usr/bin/python3 ${PERS_DATA_SCRIPT} --list
  OUTPUT_VARIABLE PERS_DATA_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE PERS_DATA_LIST_RESULT)
if(NOT PERS_DATA_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/pers/make_pers_data.py --list failed")
endif()
set(PERS_DATA_FILES)
foreach(name IN LISTS PERS_DATA_NAMES)
  list(APPEND PERS_DATA_FILES ${MEDIA_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${PERS_DATA_FILES}
  COMMAND /usr/bin/python3 ${PERS_DATA_SCRIPT} ${MEDIA_DIR}
  DEPENDS ${PERS_DATA_SCRIPT} ${GOODS_TABLE}
  COMMENT "Writing the characters' data" VERBATIM)
list(APPEND MEDIA_OUTPUTS ${PERS_DATA_FILES})
