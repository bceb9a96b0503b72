# The demo images, drawn by tools/images/make_images.py. The script's own
# table names them, so a new image needs only a new entry there.
set(IMAGE_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/images/make_images.py)
set(IMAGE_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${IMAGE_SCRIPT})
execute_process(COMMAND ${IMAGE_PYTHON} ${IMAGE_SCRIPT} --list
  OUTPUT_VARIABLE IMAGE_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE IMAGE_LIST_RESULT)
if(NOT IMAGE_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/images/make_images.py --list failed (is python3-pil installed?)")
endif()
foreach(image IN LISTS IMAGE_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${image}
    COMMAND ${IMAGE_PYTHON} ${IMAGE_SCRIPT} ${MEDIA_DIR} ${image}
    DEPENDS ${IMAGE_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py
    COMMENT "Drawing ${image}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${image})
endforeach()
