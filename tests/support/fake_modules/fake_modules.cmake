# Small Windows modules with version resources, built by the MinGW toolchain
# on any build machine, for the game folder's check: the game's program, its
# script loader (of this game build, an older and a newer one), an ASI loader,
# and Torporline.asi as an old, a newer and as this version. They go into
# FAKE_MODULES_DIR; the target fake_modules makes them.
find_program(FAKE_MODULES_CC NAMES x86_64-w64-mingw32-gcc NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(FAKE_MODULES_WINDRES NAMES x86_64-w64-mingw32-windres NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(FAKE_MODULES_DIR ${CMAKE_BINARY_DIR}/fake_modules)
set(FAKE_MODULES_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(FAKE_MODULES)

# fake_module(FILE VERSION TYPE [DEFINE...]): VERSION as four numbers with commas.
function(fake_module file version type)
  set(out ${FAKE_MODULES_DIR}/${file})
  set(resource ${FAKE_MODULES_DIR}/${file}.res.o)
  set(defines)
  foreach(define IN LISTS ARGN)
    list(APPEND defines -D${define})
  endforeach()
  set(shared -shared)
  if(type STREQUAL "VFT_APP")
    set(shared)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FAKE_MODULES_DIR}
    COMMAND ${FAKE_MODULES_WINDRES} -DFAKE_VERSION=${version} -DFAKE_TYPE=${type}
            -i ${FAKE_MODULES_SOURCE}/fake_version.rc -o ${resource}
    COMMAND ${FAKE_MODULES_CC} -O1 -s ${shared} ${defines} ${FAKE_MODULES_SOURCE}/fake_module.c ${resource} -o ${out}
    DEPENDS ${FAKE_MODULES_SOURCE}/fake_module.c ${FAKE_MODULES_SOURCE}/fake_version.rc
    VERBATIM)
  set(FAKE_MODULES ${FAKE_MODULES} ${out} PARENT_SCOPE)
endfunction()

fake_module(RDR2.exe 1,0,1491,50 VFT_APP FAKE_PROGRAM)
fake_module(ScriptHookRDR2.dll 1,0,1491,18 VFT_DLL)
# The loaders of an older and of a newer game build than RDR2.exe's 1.0.1491.
fake_module(ScriptHookRDR2-old.dll 1,0,1207,80 VFT_DLL)
fake_module(ScriptHookRDR2-newer.dll 1,0,1632,1 VFT_DLL)
fake_module(dinput8.dll 1,0,0,0 VFT_DLL FAKE_ASI_LOADER)
fake_module(Torporline-old.asi 1,0,0,0 VFT_DLL)
fake_module(Torporline-newer.asi 99,0,0,0 VFT_DLL)
fake_module(Torporline.asi ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0 VFT_DLL)
add_custom_target(fake_modules ALL DEPENDS ${FAKE_MODULES})
