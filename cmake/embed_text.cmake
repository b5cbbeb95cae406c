# Run at build time: writes a C++ file defining NAME as the bytes of SOURCE
# with its line ends made CR LF (as the zip carries it), and NAME_SIZE as their
# number. The bytes go in as hexadecimal, so no text of the file needs escaping.
cmake_minimum_required(VERSION 3.25)
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(LENGTH "${text}" size)
file(WRITE "${OUTPUT}.crlf" "${text}")
file(READ "${OUTPUT}.crlf" hex HEX)
string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUTPUT}.new" "// Made by embed_text.cmake from ${SOURCE_NAME}; do not edit.\n"
  "namespace sim {\nextern const char ${NAME}[] = {${bytes} 0};\n"
  "extern const unsigned ${NAME}_SIZE = ${size};\n}\n")
file(REMOVE "${OUTPUT}.crlf")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
