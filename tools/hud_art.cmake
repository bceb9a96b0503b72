# The HUD's demo art (object icons, goal icons, medal, check mark, closing
# rod), drawn by tools/hud/make_hud_art.py; the script's own table names
# the images.
set(HUD_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/hud/make_hud_art.py)
set(HUD_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HUD_ART_SCRIPT})
execute_process(COMMAND ${HUD_ART_PYTHON} ${HUD_ART_SCRIPT} --list
  OUTPUT_VARIABLE HUD_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE HUD_ART_LIST_RESULT)
if(NOT HUD_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/hud/make_hud_art.py --list failed (is python3-pil installed?)")
endif()
foreach(image IN LISTS HUD_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${image}
    COMMAND ${HUD_ART_PYTHON} ${HUD_ART_SCRIPT} ${MEDIA_DIR} ${image}
    DEPENDS ${HUD_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py ${SHOP_ITEMS_TABLE}
    COMMENT "Drawing ${image}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${image})
endforeach()
