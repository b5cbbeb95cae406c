# The release zip, laid out as the game folder: Torporline.asi and
# torporline-sim.exe, the settings file and its presets, and the player's
# texts. `cmake --build --preset windows --target package` makes it with
# CPack's ZIP generator from these install rules.

# Text files go out with Windows line ends (CR LF), which every Windows
# editor shows as lines; the repository keeps them with LF. The copies are
# made at configure time and made again whenever a source changes.
set(RELEASE_TEXT_DIR ${CMAKE_BINARY_DIR}/release_texts)
function(torporline_release_text source shipped_name)
  file(READ ${CMAKE_SOURCE_DIR}/${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${RELEASE_TEXT_DIR}/${shipped_name} "${text}")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${source})
endfunction()
torporline_release_text(dist/Torporline.ini Torporline.ini)
torporline_release_text(dist/presets/Gentle.ini presets/Gentle.ini)
torporline_release_text(dist/presets/Hardcore.ini presets/Hardcore.ini)
torporline_release_text(dist/README.txt README.txt)
torporline_release_text(CHANGELOG.md CHANGELOG.txt)
torporline_release_text(LICENSE LICENSE.txt)

install(TARGETS Torporline LIBRARY DESTINATION . RUNTIME DESTINATION .)
if(TARGET torporline-sim)
  install(TARGETS torporline-sim RUNTIME DESTINATION .)
endif()
install(FILES ${RELEASE_TEXT_DIR}/Torporline.ini ${RELEASE_TEXT_DIR}/README.txt ${RELEASE_TEXT_DIR}/CHANGELOG.txt
  ${RELEASE_TEXT_DIR}/LICENSE.txt DESTINATION .)
install(FILES ${RELEASE_TEXT_DIR}/presets/Gentle.ini ${RELEASE_TEXT_DIR}/presets/Hardcore.ini DESTINATION presets)
# The tuner page, one self-contained HTML file that the wasm preset builds
# (./dev dist builds it first); the package refuses to go out without it.
set(TORPORLINE_TUNER_PAGE "${CMAKE_SOURCE_DIR}/build/wasm/Torporline Tuner.html" CACHE FILEPATH
  "The tuner page the zip carries, as the wasm preset builds it")
install(FILES "${TORPORLINE_TUNER_PAGE}" DESTINATION . OPTIONAL)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Torporline)
set(CPACK_PACKAGE_VENDOR "The Torporline authors")
set(CPACK_PACKAGE_FILE_NAME Torporline-${PROJECT_VERSION})
# Flat: the files unpack straight into the game folder, not into a folder of their own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# The player's texts must be about the version they ship with.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/check_release_texts.cmake)
set(CPACK_TORPORLINE_VERSION ${PROJECT_VERSION})
include(CPack)
