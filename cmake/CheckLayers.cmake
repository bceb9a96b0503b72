# Fails when a file of the game includes a header of a layer above its own.
# The layers, lowest first:
#   base     util
#   records  records           (save files, costs, achievements, progress)
#   world    game entity pers  (the level and what lives in it)
#   scene    scene             (the cut-scene player)
#   shell    profile main gui map menu
# A file may include its own layer and those below it. Every folder of
# game/ must be named here, and every include form counts: quoted or in
# angle brackets, by its path from the root or relative to the file.
# Run as: cmake -DSOURCE_DIR=... -DSTAMP=... -P CheckLayers.cmake
set(layer_util 0)
set(layer_records 1)
set(layer_game 2)
set(layer_entity 2)
set(layer_pers 2)
set(layer_scene 3)
set(layer_profile 4)
set(layer_main 4)
set(layer_gui 4)
set(layer_map 4)
set(layer_menu 4)

set(strays)
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/game ${SOURCE_DIR}/game/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${SOURCE_DIR}/game/${folder} AND NOT DEFINED layer_${folder})
    list(APPEND strays "game/${folder}/: a folder in no layer (name it in cmake/CheckLayers.cmake)")
  endif()
endforeach()

file(GLOB_RECURSE files ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.hpp ${SOURCE_DIR}/game/*.cpp
     ${SOURCE_DIR}/game/*.inl)
foreach(file IN LISTS files)
  file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
  string(REGEX MATCH "^game/([^/]+)/" _ "${name}")
  set(own "${CMAKE_MATCH_1}")
  if(NOT DEFINED layer_${own})
    continue()  # reported above, or a file at game/'s root
  endif()
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]" _ "${line}")
    set(target "${CMAKE_MATCH_1}")
    if(target MATCHES "^\\.")
      # Relative to the including file: resolve it to a path from the root.
      get_filename_component(target ${dir}/${target} ABSOLUTE)
      file(RELATIVE_PATH target ${SOURCE_DIR} ${target})
    elseif(NOT target MATCHES "/" AND EXISTS ${dir}/${target})
      continue()  # a neighbour in the same folder
    endif()
    if(NOT target MATCHES "^game/([^/]+)/")
      continue()
    endif()
    set(other "${CMAKE_MATCH_1}")
    string(STRIP "${line}" line)
    if(NOT DEFINED layer_${other})
      list(APPEND strays "${name}: ${line} (a folder in no layer)")
    elseif(layer_${other} GREATER layer_${own})
      list(APPEND strays "${name}: ${line}")
    endif()
  endforeach()
endforeach()
if(strays)
  list(JOIN strays "\n  " text)
  message(FATAL_ERROR "A file of the game includes a layer above its own:\n  ${text}")
endif()
file(WRITE ${STAMP} "")
