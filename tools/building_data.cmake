# The production buildings' demo text data (scripts, building and mesh
# files), written by tools/buildings/make_building_data.py from one template.
set(BUILDING_DATA_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/buildings/make_building_data.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BUILDING_DATA_SCRIPT})
execute_process(COMMAND /usr/bin/python3 ${BUILDING_DATA_SCRIPT} --list
  OUTPUT_VARIABLE BUILDING_DATA_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE BUILDING_DATA_LIST_RESULT)
if(NOT BUILDING_DATA_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/buildings/make_building_data.py --list failed")
endif()
set(BUILDING_DATA_FILES)
foreach(name IN LISTS BUILDING_DATA_NAMES)
  list(APPEND BUILDING_DATA_FILES ${MEDIA_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${BUILDING_DATA_FILES}
  COMMAND /usr/bin/python3 ${BUILDING_DATA_SCRIPT} ${MEDIA_DIR}
  DEPENDS ${BUILDING_DATA_SCRIPT}
  COMMENT "Writing the buildings' data" VERBATIM)
list(APPEND MEDIA_OUTPUTS ${BUILDING_DATA_FILES})
