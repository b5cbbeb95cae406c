# The simulator's header-only libraries, CLI11 and nlohmann-json, for a cross
# build: Debian installs them for the build machine under /usr/include, which
# must not reach the Windows compiler, since its C library headers there are
# Linux's. Only the libraries' own folders are offered, linked into the build tree.
set(HOST_HEADERS_DIR ${CMAKE_BINARY_DIR}/host_headers)
file(MAKE_DIRECTORY ${HOST_HEADERS_DIR})
foreach(library CLI11:CLI/CLI.hpp nlohmann_json:nlohmann/json.hpp)
  string(REPLACE ":" ";" parts ${library})
  list(GET parts 0 name)
  list(GET parts 1 header)
  get_filename_component(folder ${header} DIRECTORY)
  find_path(${name}_HOST_INCLUDE_DIR ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(CREATE_LINK ${${name}_HOST_INCLUDE_DIR}/${folder} ${HOST_HEADERS_DIR}/${folder} SYMBOLIC)
  add_library(${name}::${name} INTERFACE IMPORTED)
  set_target_properties(${name}::${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${HOST_HEADERS_DIR})
endforeach()
