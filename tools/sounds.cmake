# Demo sounds: Ogg Vorbis files synthesised and encoded at build time.
add_executable(sound_generator ${CMAKE_CURRENT_LIST_DIR}/sounds/SoundGenerator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sounds/OggEncoder.cpp)
target_include_directories(sound_generator PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(sound_generator PRIVATE PkgConfig::VORBIS)

set(SOUND_FILES ${MEDIA_DIR}/click.ogg ${MEDIA_DIR}/jingle.ogg ${MEDIA_DIR}/music.ogg
  ${MEDIA_DIR}/track1.ogg ${MEDIA_DIR}/track2.ogg ${MEDIA_DIR}/track3.ogg)
add_custom_command(OUTPUT ${SOUND_FILES}
  COMMAND sound_generator ${MEDIA_DIR}
  DEPENDS sound_generator
  COMMENT "Generating demo sounds"
  VERBATIM)
list(APPEND MEDIA_OUTPUTS ${SOUND_FILES})
