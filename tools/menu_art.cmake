# The main menu: its pictures and the layout files that go with them,
# written by tools/menu/make_menu_art.py; its own tables name them.
set(MENU_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/menu/make_menu_art.py)
set(MENU_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MENU_ART_SCRIPT})
execute_process(COMMAND ${MENU_ART_PYTHON} ${MENU_ART_SCRIPT} --list
  OUTPUT_VARIABLE MENU_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE MENU_ART_LIST_RESULT)
if(NOT MENU_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/menu/make_menu_art.py --list failed (is python3-pil installed?)")
endif()
foreach(file IN LISTS MENU_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${file}
    COMMAND ${MENU_ART_PYTHON} ${MENU_ART_SCRIPT} ${MEDIA_DIR} ${file}
    DEPENDS ${MENU_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py
    COMMENT "Drawing ${file}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${file})
endforeach()
