# The map shop's, the reward window's and the new-character window's demo art,
# drawn by tools/dialogs/make_dialog_art.py from its own table and the list of
# tools/levels/new_characters.py.
set(DIALOG_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/make_dialog_art.py)
set(DIALOG_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DIALOG_ART_SCRIPT})
execute_process(COMMAND ${DIALOG_ART_PYTHON} ${DIALOG_ART_SCRIPT} --list
  OUTPUT_VARIABLE DIALOG_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE DIALOG_ART_LIST_RESULT)
if(NOT DIALOG_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/dialogs/make_dialog_art.py --list failed (is python3-pil installed?)")
endif()
foreach(image IN LISTS DIALOG_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${image}
    COMMAND ${DIALOG_ART_PYTHON} ${DIALOG_ART_SCRIPT} ${MEDIA_DIR} ${image}
    DEPENDS ${DIALOG_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py
            ${CMAKE_SOURCE_DIR}/tools/levels/new_characters.py ${CMAKE_SOURCE_DIR}/tools/pers/make_pers_art.py
    COMMENT "Drawing ${image}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${image})
endforeach()
