# The page: the engine compiled to WebAssembly as one script with the module
# inside it (SINGLE_FILE), for a Web Worker made from a Blob, and the HTML
# around it with the page's styles, scripts, the presets and the version, all
# inlined, so the file opens from a folder with no server and no network.
# The constant data's bounds come first on the link line, compiled without
# link-time optimisation, so that the linker places them around all of it.
add_executable(torporline_tuner_engine ${CMAKE_SOURCE_DIR}/sim/host/constant_data_wasm.cpp tuner_exports.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/sim/host/constant_data_wasm.cpp PROPERTIES COMPILE_OPTIONS -fno-lto)
target_link_libraries(torporline_tuner_engine PRIVATE torporline_tuner torporline_warnings)
target_link_options(torporline_tuner_engine PRIVATE
  -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=TorporlineEngine -sENVIRONMENT=worker
  -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0
  "-sEXPORTED_FUNCTIONS=['_tunerLayout','_tunerOpen','_tunerValues','_tunerSave','_tunerEvaluate','_tunerOpenedCheck','_malloc','_free']")
set_target_properties(torporline_tuner_engine PROPERTIES SUFFIX ".js")

set(TUNER_PAGE "${CMAKE_BINARY_DIR}/Torporline Tuner.html")
# The page's modules, each part of the page in a file of its own: esbuild
# bundles the entry (start.js) with every module it imports, uPlot (the
# charts' library) among them, into the page's one script, and the worker's
# module into the worker's. Both come from npm at the versions
# package-lock.json pins (npm ci in this folder, which ./dev runs); the build
# itself needs no network.
file(GLOB PAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/page/*.js)
list(APPEND PAGE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/page/tuner.html ${CMAKE_CURRENT_SOURCE_DIR}/page/tuner.css)
set(NPM_DIR ${CMAKE_CURRENT_SOURCE_DIR}/node_modules)
set(ESBUILD ${NPM_DIR}/.bin/esbuild)
if(NOT EXISTS ${ESBUILD} OR NOT EXISTS ${NPM_DIR}/uplot/dist/uPlot.esm.js)
  message(FATAL_ERROR "the page's npm packages are missing: run 'npm ci' in sim/tuner (./dev test does)")
endif()
list(APPEND PAGE_SOURCES ${NPM_DIR}/uplot/dist/uPlot.esm.js ${NPM_DIR}/uplot/dist/uPlot.min.css
  ${CMAKE_CURRENT_SOURCE_DIR}/package-lock.json)
set(PRESET_FILES ${CMAKE_SOURCE_DIR}/dist/Torporline.ini ${CMAKE_SOURCE_DIR}/dist/presets/Gentle.ini
  ${CMAKE_SOURCE_DIR}/dist/presets/Hardcore.ini)
add_custom_command(OUTPUT ${TUNER_PAGE}
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/page
    -DENGINE=$<TARGET_FILE:torporline_tuner_engine> "-DPRESETS=${PRESET_FILES}" -DESBUILD=${ESBUILD} -DUPLOT_DIR=${NPM_DIR}/uplot/dist
    -DVERSION=${PROJECT_VERSION} "-DOUTPUT=${TUNER_PAGE}" -P ${CMAKE_CURRENT_SOURCE_DIR}/assemble_page.cmake
  DEPENDS torporline_tuner_engine ${PAGE_SOURCES} ${PRESET_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/assemble_page.cmake
  VERBATIM)
add_custom_target(torporline_tuner_page ALL DEPENDS ${TUNER_PAGE})
