# The preview's own build of the plug-in's frame step (host/preview_loader.h):
# the stages' sources compiled again with every name that reaches the loader
# renamed with the prefix preview_. The names are read from the plug-in's
# headers as they stand, so a wrapper or stage added there is renamed too:
# the loader's functions, every game wrapper (an inline function that calls
# nativeInit), and the stages with onTick. Settings, WakeState and the state
# file's functions are the plug-in's own, shared by both builds.
set(PREVIEW_BUILD_SOURCES src/tiredness/tick.cpp src/tiredness/guard.cpp src/tiredness/drain.cpp
  src/tiredness/pass_out.cpp src/tiredness/blink.cpp src/tiredness/voice_line.cpp src/tiredness/sleep.cpp)

set(preview_names)
file(STRINGS ${CMAKE_SOURCE_DIR}/src/runtime/loader.h lines REGEX "^LOADER_API ")
foreach(line IN LISTS lines)
  string(REGEX MATCH "([A-Za-z0-9_]+)\\(" name "${line}")
  list(APPEND preview_names ${CMAKE_MATCH_1})
endforeach()
file(STRINGS ${CMAKE_SOURCE_DIR}/src/runtime/game.h lines)
set(function "")
foreach(line IN LISTS lines)
  if(line MATCHES "^inline [^(]*[ *&]([A-Za-z0-9_]+)\\(")
    set(function ${CMAKE_MATCH_1})
  elseif(line MATCHES "nativeInit\\(" AND NOT function STREQUAL "")
    list(APPEND preview_names ${function})
    set(function "")
  endif()
endforeach()
foreach(header src/tiredness/stages.h src/tiredness/tick.h)
  file(STRINGS ${CMAKE_SOURCE_DIR}/${header} lines REGEX "^[a-z][^(]* ([A-Za-z0-9_]+)\\(.*\\);")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "([A-Za-z0-9_]+)\\(" name "${line}")
    list(APPEND preview_names ${CMAKE_MATCH_1})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES preview_names)
# The ones the preview's loader defines or calls must be among them, or the
# headers changed shape under the reading above.
foreach(expected nativeInit nativePush64 nativeCall scriptWait onTick playerPed timerA checkSleep isPlayerBusy)
  if(NOT expected IN_LIST preview_names)
    message(FATAL_ERROR "the preview build's names: ${expected} not found in the plug-in's headers")
  endif()
endforeach()

set(preview_names_header "${CMAKE_BINARY_DIR}/preview_build/preview_build_names.h")
# The loader's bodies first, then the names: the sim's own headers are read
# before any name is changed.
set(content "// Made by sim/host/preview_build.cmake from the plug-in's headers.\n#pragma once\n")
# A call is a record of its wrapper's own (host/preview_calls.h), begun by
# nativeInit; the other names are the preview build's own functions.
string(APPEND content "#include \"host/preview_calls.h\"\n")
string(APPEND content "#define nativeInit(hash) ::sim::PreviewCall previewCall_(hash)\n")
string(APPEND content "#define nativePush64(argument) previewCall_.push(argument)\n")
string(APPEND content "#define nativeCall() previewCall_.call()\n")
list(REMOVE_ITEM preview_names nativeInit nativePush64 nativeCall)
foreach(name IN LISTS preview_names)
  string(APPEND content "#define ${name} preview_${name}\n")
endforeach()
file(CONFIGURE OUTPUT ${preview_names_header} CONTENT "${content}" @ONLY)

add_library(torporline_preview_build STATIC ${PREVIEW_BUILD_SOURCES})
target_include_directories(torporline_preview_build PRIVATE src sim)
target_compile_options(torporline_preview_build PRIVATE -include ${preview_names_header})
target_compile_definitions(torporline_preview_build PUBLIC TORPORLINE_PREVIEW_BUILD)
target_link_libraries(torporline_preview_build PUBLIC torporline_game PRIVATE torporline_warnings)
if(TORPORLINE_LTO)
  set_property(TARGET torporline_preview_build PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
endif()
