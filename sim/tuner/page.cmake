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
  "-sEXPORTED_FUNCTIONS=['_tunerLayout','_tunerOpen','_tunerValues','_tunerSave','_tunerEvaluate','_malloc','_free']")
set_target_properties(torporline_tuner_engine PROPERTIES SUFFIX ".js")

set(TUNER_PAGE "${CMAKE_BINARY_DIR}/Torporline Tuner.html")
# The page's scripts, run as one script in this order: each part of the page
# in a file of its own, what they share first and the wiring last.
set(PAGE_SCRIPTS charts state engine fields history sets file kept figures start)
set(PAGE_SOURCES page/tuner.html page/tuner.css page/worker.js page/boot.js)
foreach(script IN LISTS PAGE_SCRIPTS)
  list(APPEND PAGE_SOURCES page/${script}.js)
endforeach()
list(TRANSFORM PAGE_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
# uPlot, the charts' library, from npm at the version package-lock.json pins
# (npm ci in this folder, which ./dev runs), built into the page.
set(UPLOT_DIR ${CMAKE_CURRENT_SOURCE_DIR}/node_modules/uplot/dist)
if(NOT EXISTS ${UPLOT_DIR}/uPlot.iife.min.js)
  message(FATAL_ERROR "the page's npm packages are missing: run 'npm ci' in sim/tuner (./dev test does)")
endif()
list(APPEND PAGE_SOURCES ${UPLOT_DIR}/uPlot.iife.min.js ${UPLOT_DIR}/uPlot.min.css)
set(PRESET_FILES ${CMAKE_SOURCE_DIR}/dist/Torporline.ini ${CMAKE_SOURCE_DIR}/dist/presets/Gentle.ini
  ${CMAKE_SOURCE_DIR}/dist/presets/Hardcore.ini)
add_custom_command(OUTPUT ${TUNER_PAGE}
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/page
    -DENGINE=$<TARGET_FILE:torporline_tuner_engine> "-DPRESETS=${PRESET_FILES}" "-DSCRIPTS=${PAGE_SCRIPTS}" -DUPLOT_DIR=${UPLOT_DIR}
    -DVERSION=${PROJECT_VERSION} "-DOUTPUT=${TUNER_PAGE}" -P ${CMAKE_CURRENT_SOURCE_DIR}/assemble_page.cmake
  DEPENDS torporline_tuner_engine ${PAGE_SOURCES} ${PRESET_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/assemble_page.cmake
  VERBATIM)
add_custom_target(torporline_tuner_page ALL DEPENDS ${TUNER_PAGE})
