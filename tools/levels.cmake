# The demo levels: each source media/levels/levNN.txt is compiled by levelc
# into "levNN.lev" through the game's own level-file code and rules, so a
# broken source fails the build naming the rule and the cell. The campaign
# table writes the sources of the other levels and "mapsettings.lua"
# (tools/levels/make_campaign.py); a row it cannot place fails the build.
# (levelc itself is made in the top folder: the tests run it, in every build.)
set(CAMPAIGN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/levels/make_campaign.py)
set(CAMPAIGN_TABLE ${CMAKE_SOURCE_DIR}/media/levels/campaign.txt)
set(CAMPAIGN_PYTHON /usr/bin/python3)
set(CAMPAIGN_DIR ${CMAKE_BINARY_DIR}/campaign)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CAMPAIGN_SCRIPT} ${CAMPAIGN_TABLE})

file(GLOB LEVEL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/media/levels/lev*.txt)
set(HAND_SOURCES ${LEVEL_SOURCES})
execute_process(COMMAND ${CAMPAIGN_PYTHON} ${CAMPAIGN_SCRIPT} --list
  OUTPUT_VARIABLE CAMPAIGN_STEMS OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_VARIABLE CAMPAIGN_ERROR RESULT_VARIABLE CAMPAIGN_RESULT)
if(NOT CAMPAIGN_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/levels/make_campaign.py --list failed: ${CAMPAIGN_ERROR}")
endif()
string(REPLACE "\n" ";" CAMPAIGN_STEMS "${CAMPAIGN_STEMS}")
set(CAMPAIGN_OUTPUTS ${CAMPAIGN_DIR}/mapsettings.lua)
foreach(stem IN LISTS CAMPAIGN_STEMS)
  list(APPEND CAMPAIGN_OUTPUTS ${CAMPAIGN_DIR}/${stem}.txt)
  list(APPEND LEVEL_SOURCES ${CAMPAIGN_DIR}/${stem}.txt)
endforeach()
add_custom_command(OUTPUT ${CAMPAIGN_OUTPUTS}
  COMMAND ${CAMPAIGN_PYTHON} ${CAMPAIGN_SCRIPT} --write ${CAMPAIGN_DIR}
  # A file whose bytes did not change keeps its time; touch the outputs so
  # that the rule is not run again.
  COMMAND ${CMAKE_COMMAND} -E touch_nocreate ${CAMPAIGN_OUTPUTS}
  DEPENDS ${CAMPAIGN_SCRIPT} ${CMAKE_CURRENT_LIST_DIR}/levels/new_characters.py ${CAMPAIGN_TABLE} ${HAND_SOURCES}
  COMMENT "Writing the campaign's levels and map settings" VERBATIM)
add_custom_command(OUTPUT ${MEDIA_DIR}/mapsettings.lua
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CAMPAIGN_DIR}/mapsettings.lua ${MEDIA_DIR}/mapsettings.lua
  DEPENDS ${CAMPAIGN_DIR}/mapsettings.lua
  COMMENT "" VERBATIM)
list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/mapsettings.lua)

foreach(source IN LISTS LEVEL_SOURCES)
  get_filename_component(stem ${source} NAME_WE)
  add_custom_command(OUTPUT ${MEDIA_DIR}/${stem}.lev
    COMMAND levelc ${source} ${MEDIA_DIR}/${stem}.lev
    DEPENDS levelc ${source}
    COMMENT "Compiling level ${stem}" VERBATIM)
  list(APPEND MEDIA_OUTPUTS ${MEDIA_DIR}/${stem}.lev)
endforeach()
