# Fails when a static library calls into a room it does not belong to:
# SDL2 and OpenGL belong to the platform room, Lua to the script room.
# Run as: cmake -DLIBRARY=... -DNAME=... -DNM=... -DSTAMP=... -P CheckRooms.cmake
set(forbidden "SDL_|epoxy_|gl[A-Z]|glX|egl[A-Z]")
if(NOT NAME STREQUAL "orvik_script")
  string(APPEND forbidden "|lua_|luaL_|luaopen_")
endif()
execute_process(COMMAND ${NM} --undefined-only --format=just-symbols ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" symbols "${symbols}")
set(strays)
foreach(symbol IN LISTS symbols)
  if(symbol MATCHES "^(${forbidden})")
    list(APPEND strays ${symbol})
  endif()
endforeach()
if(strays)
  list(REMOVE_DUPLICATES strays)
  message(FATAL_ERROR "${NAME} calls outside its room: ${strays}")
endif()
file(WRITE ${STAMP} "")
