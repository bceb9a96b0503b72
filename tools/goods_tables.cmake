# The data tables of the map shop's things (icons and names) and of the
# goods (the buildings' hints), written by tools/goods/make_tables.py from
# tools/goods/shopitems.py and tools/goods/goods.py in front of the
# hand-written rest of each file, media/<file>.in.
set(GOODS_TABLES_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/goods/make_tables.py)
set(GOODS_TABLES_PYTHON /usr/bin/python3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GOODS_TABLES_SCRIPT})
execute_process(COMMAND ${GOODS_TABLES_PYTHON} ${GOODS_TABLES_SCRIPT} --list
  OUTPUT_VARIABLE GOODS_TABLES_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE GOODS_TABLES_LIST_RESULT)
if(NOT GOODS_TABLES_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/goods/make_tables.py --list failed")
endif()
foreach(file IN LISTS GOODS_TABLES_NAMES)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${file}
    COMMAND ${GOODS_TABLES_PYTHON} ${GOODS_TABLES_SCRIPT} ${MEDIA_DIR} ${file}
    DEPENDS ${GOODS_TABLES_SCRIPT} ${SHOP_ITEMS_TABLE} ${CMAKE_SOURCE_DIR}/media/${file}.in
            ${CMAKE_SOURCE_DIR}/tools/imagegen.py
    COMMENT "Writing ${file}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${file})
endforeach()
