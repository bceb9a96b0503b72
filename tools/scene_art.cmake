# The six cut-scenes: their pictures and mesh lists, drawn and written by
# tools/scenes/make_scene_art.py; the script's own table names them.
set(SCENE_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/scenes/make_scene_art.py)
set(SCENE_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SCENE_ART_SCRIPT})
execute_process(COMMAND ${SCENE_ART_PYTHON} ${SCENE_ART_SCRIPT} --list
  OUTPUT_VARIABLE SCENE_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE SCENE_ART_LIST_RESULT)
if(NOT SCENE_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/scenes/make_scene_art.py --list failed (is python3-pil installed?)")
endif()
foreach(file IN LISTS SCENE_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${file}
    COMMAND ${SCENE_ART_PYTHON} ${SCENE_ART_SCRIPT} ${MEDIA_DIR} ${file}
    DEPENDS ${SCENE_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py
    COMMENT "Drawing ${file}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${file})
endforeach()
