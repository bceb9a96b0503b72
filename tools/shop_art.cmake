# The shop's and the store cells' demo art (money coin, goods, back door),
# drawn by tools/shop/make_shop_art.py;
# the script's own table names the images.
set(SHOP_ART_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/shop/make_shop_art.py)
set(SHOP_ART_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SHOP_ART_SCRIPT})
execute_process(COMMAND ${SHOP_ART_PYTHON} ${SHOP_ART_SCRIPT} --list
  OUTPUT_VARIABLE SHOP_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE SHOP_ART_LIST_RESULT)
if(NOT SHOP_ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/shop/make_shop_art.py --list failed (is python3-pil installed?)")
endif()
foreach(image IN LISTS SHOP_ART_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${image}
    COMMAND ${SHOP_ART_PYTHON} ${SHOP_ART_SCRIPT} ${MEDIA_DIR} ${image}
    DEPENDS ${SHOP_ART_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/imagegen.py ${GOODS_TABLE}
    COMMENT "Drawing ${image}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${image})
endforeach()
