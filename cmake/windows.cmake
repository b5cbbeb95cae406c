# The Windows side: Torporline.asi, importing the loader's six functions from
# ScriptHookRDR2.dll through an import library made from our own .def file;
# torporline-sim.exe for players; and, with MinGW, the end-to-end tests that
# run both under Wine.

enable_language(RC)

# A version resource for a program, from the project version: FILE_NAME is what
# the program is shipped as, FILE_TYPE VFT_DLL or VFT_APP.
function(torporline_version_resource target file_name file_type description)
  set(VERSION_ORIGINAL_FILENAME ${file_name})
  get_filename_component(VERSION_INTERNAL_NAME ${file_name} NAME_WE)
  set(VERSION_FILE_TYPE ${file_type})
  set(VERSION_FILE_DESCRIPTION ${description})
  configure_file(${CMAKE_SOURCE_DIR}/src/runtime/version.rc.in ${CMAKE_BINARY_DIR}/${target}_version.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}_version.rc)
endfunction()

# The application manifest that makes a program's active code page UTF-8
# (sim/cli/windows/utf8.manifest), for torporline-sim.exe and the tests that
# run its host code with the names it takes.
function(torporline_utf8_manifest target)
  set(MANIFEST_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(MANIFEST_FILE ${CMAKE_BINARY_DIR}/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/sim/cli/windows/utf8.manifest ${MANIFEST_FILE} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/sim/cli/windows/utf8_manifest.rc.in ${CMAKE_BINARY_DIR}/${target}_manifest.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}_manifest.rc)
  # windres reads the manifest itself: a change to it must rebuild the resource.
  set_source_files_properties(${CMAKE_BINARY_DIR}/${target}_manifest.rc PROPERTIES OBJECT_DEPENDS ${MANIFEST_FILE})
endfunction()

set(LOADER_DEF ${CMAKE_SOURCE_DIR}/src/runtime/ScriptHookRDR2.def)
if(MSVC)
  set(LOADER_IMPORT_LIB ${CMAKE_BINARY_DIR}/ScriptHookRDR2.lib)
  add_custom_command(OUTPUT ${LOADER_IMPORT_LIB}
    COMMAND ${CMAKE_AR} /nologo /def:${LOADER_DEF} /out:${LOADER_IMPORT_LIB} /machine:x64
    DEPENDS ${LOADER_DEF} VERBATIM)
else()
  find_program(DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
  set(LOADER_IMPORT_LIB ${CMAKE_BINARY_DIR}/libScriptHookRDR2.a)
  add_custom_command(OUTPUT ${LOADER_IMPORT_LIB}
    COMMAND ${DLLTOOL} -d ${LOADER_DEF} -D ScriptHookRDR2.dll -l ${LOADER_IMPORT_LIB}
    DEPENDS ${LOADER_DEF} VERBATIM)
endif()
add_custom_target(loader_import_lib DEPENDS ${LOADER_IMPORT_LIB})

# The plug-in players install: a DLL that exports nothing, whose only entry is DllMain.
add_library(Torporline MODULE src/runtime/dll_main.cpp src/runtime/module_init.cpp)
target_link_libraries(Torporline PRIVATE torporline_core ${LOADER_IMPORT_LIB} torporline_warnings)
add_dependencies(Torporline loader_import_lib)
if(TORPORLINE_LTO)
  set_property(TARGET Torporline PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
endif()
set_target_properties(Torporline PROPERTIES PREFIX "" SUFFIX ".asi" OUTPUT_NAME Torporline)
torporline_version_resource(Torporline Torporline.asi VFT_DLL "Torporline: tiredness for Red Dead Redemption 2")
if(MSVC)
  set_property(TARGET Torporline torporline_core PROPERTY MSVC_RUNTIME_LIBRARY "MultiThreaded")
else()
  # Nothing to install beside it: the C++ runtime is linked in, and no symbol is exported.
  target_link_options(Torporline PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--exclude-all-symbols -s)
  # Small: optimised for size (the frame's cost is the game calls, not our code
  # around them), each function and datum in its own section so that the linker
  # drops what nothing calls, and stripped.
  target_compile_options(torporline_core PRIVATE -Os -ffunction-sections -fdata-sections)
  target_compile_options(Torporline PRIVATE -Os -ffunction-sections -fdata-sections)
  target_link_options(Torporline PRIVATE -Wl,--gc-sections -fwhole-program)
endif()

# The simulator for players, a console program that runs from the game folder
# with nothing installed: the C and C++ runtimes linked in.
if(MINGW)
  torporline_version_resource(torporline-sim torporline-sim.exe VFT_APP "Torporline simulator: checks and previews Torporline.ini")
  torporline_utf8_manifest(torporline-sim)
  target_link_options(torporline-sim PRIVATE -static -static-libgcc -static-libstdc++ -s)
endif()

include(cmake/package.cmake)

if(MINGW)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
