# The demo levels: each source media/levels/levNN.txt is compiled by levelc
# into "levNN.lev" through the game's own level-file code and rules, so a
# broken source fails the build naming the rule and the cell.
add_executable(levelc ${CMAKE_CURRENT_LIST_DIR}/levels/levelc.cpp)
target_link_libraries(levelc PRIVATE verdalia_game)

file(GLOB LEVEL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/media/levels/lev*.txt)
foreach(source IN LISTS LEVEL_SOURCES)
  get_filename_component(stem ${source} NAME_WE)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${stem}.lev
    COMMAND levelc ${source} ${MEDIA_DIR}/${stem}.lev
    DEPENDS levelc ${source}
    COMMENT "Compiling level ${stem}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${stem}.lev)
endforeach()
