# Fails when a file of the game includes a header of a layer above its own.
# The base (game/util) sees no other game folder; the level's world
# (game/entity, game/pers, game/game) sees the base and game/profile but
# never the windows and the shell above it (game/main, game/gui, game/menu,
# game/map), which reach down into it freely.
# Run as: cmake -DSOURCE_DIR=... -DSTAMP=... -P CheckLayers.cmake
set(world_above "main|gui|menu|map")
set(rules
  "util=entity|pers|game|profile|${world_above}"
  "entity=${world_above}"
  "pers=${world_above}"
  "game=${world_above}")
set(strays)
foreach(rule IN LISTS rules)
  string(REPLACE "=" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 above)
  file(GLOB_RECURSE files ${SOURCE_DIR}/game/${folder}/*.h ${SOURCE_DIR}/game/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/(${above})/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      string(STRIP "${line}" line)
      list(APPEND strays "${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(strays)
  list(JOIN strays "\n  " text)
  message(FATAL_ERROR "A file of the game includes a layer above its own:\n  ${text}")
endif()
file(WRITE ${STAMP} "")
