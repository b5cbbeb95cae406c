# Building the tuner page with Debian's emscripten: its own CMake platform
# file, found beside the compiler Debian installs. The page is one HTML file
# that carries the plug-in's code and the simulator's engine as WebAssembly.
# The wasm preset compiles everything with -fwasm-exceptions, since a
# simulated session ends by an exception thrown out of the script's endless
# loop: WebAssembly's own exceptions, which every current browser has, cost
# nothing until thrown, where emscripten's JavaScript ones send every call
# that may throw through JavaScript (the page's figures came about a quarter
# sooner with them); and
# -flto, so that the plug-in's game-function wrappers take the simulated
# host's answers in whole, as the Linux tools do: the page's figures of 200
# sessions came in about two thirds of the time with it.
find_program(TORPORLINE_EMCC emcc REQUIRED)
get_filename_component(emscripten_root "${TORPORLINE_EMCC}" REALPATH)
get_filename_component(emscripten_root "${emscripten_root}" DIRECTORY)
find_file(TORPORLINE_EMSCRIPTEN_PLATFORM Emscripten.cmake
  PATHS "${emscripten_root}/cmake/Modules/Platform" /usr/share/emscripten/cmake/Modules/Platform
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
include("${TORPORLINE_EMSCRIPTEN_PLATFORM}")
