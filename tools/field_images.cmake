# The play field's tile sheets and the level backgrounds' art, drawn by
# tools/field/make_field_images.py (its own table names the images).
set(FIELD_IMAGE_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/field/make_field_images.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FIELD_IMAGE_SCRIPT})
execute_process(COMMAND /usr/bin/python3 ${FIELD_IMAGE_SCRIPT} --list
  OUTPUT_VARIABLE FIELD_IMAGE_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE FIELD_IMAGE_LIST_RESULT)
if(NOT FIELD_IMAGE_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/field/make_field_images.py --list failed (is python3-pil installed?)")
endif()
foreach(image IN LISTS FIELD_IMAGE_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${image}
    COMMAND /usr/bin/python3 ${FIELD_IMAGE_SCRIPT} ${MEDIA_DIR} ${image}
    DEPENDS ${FIELD_IMAGE_SCRIPT}
    COMMENT "Drawing ${image}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${image})
endforeach()
