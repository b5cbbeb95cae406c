# Run at build time: makes the one-file page from tuner.html by putting in its
# styles, its modules bundled by esbuild into one script for the page and one
# for the worker, the engine's script (WebAssembly inside), the presets
# (the shipped files, with the zip's CR LF line ends) and the version. A
# script text must not close its <script> element early (nor open an HTML
# comment in it), so that is refused.
cmake_minimum_required(VERSION 3.25)

function(read_text path variable)
  file(READ "${path}" text)
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# A JSON string of the text: quotes, backslashes and line ends escaped, and
# "<" too, so that nothing in it can end the <script> element it stands in.
function(json_string text variable)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "<" "\\u003c" text "${text}")
  set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

read_text("${PAGE_DIR}/tuner.html" page)
read_text("${PAGE_DIR}/tuner.css" style)
# The charts' library's styles before the page's own.
read_text("${UPLOT_DIR}/uPlot.min.css" library_style)
string(PREPEND style "${library_style}\n")

# An entry module and all it imports as one script, run as soon as it is read:
# without the blanks and comments, which the browser would read at every load,
# and with the names as written, so that an error's trace still reads.
function(bundle entry variable)
  execute_process(COMMAND "${ESBUILD}" "page/${entry}" --bundle --format=iife --charset=utf8 --log-level=warning
    --minify-whitespace --minify-syntax
    WORKING_DIRECTORY "${PAGE_DIR}/.." OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "esbuild could not bundle ${entry}:\n${errors}")
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
bundle(start.js script)
bundle(worker.js worker)
read_text("${ENGINE}" engine)

set(presets_json "")
# The presets' names for the player, and where the zip has each file.
set(labels Default Gentle Hardcore)
set(paths "Torporline.ini" "presets\\\\Gentle.ini" "presets\\\\Hardcore.ini")
set(index 0)
foreach(preset IN LISTS PRESETS)
  file(READ "${preset}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  get_filename_component(name "${preset}" NAME)
  list(GET labels ${index} label)
  list(GET paths ${index} path)
  json_string("${text}" text_json)
  if(presets_json)
    string(APPEND presets_json ",")
  endif()
  string(APPEND presets_json "{\"name\":\"${name}\",\"label\":\"${label}\",\"path\":\"${path}\",\"text\":${text_json}}")
  math(EXPR index "${index} + 1")
endforeach()

foreach(part style script worker engine)
  foreach(mark "</script" "<!--")
    string(FIND "${${part}}" "${mark}" found)
    if(NOT found EQUAL -1)
      message(FATAL_ERROR "the page's ${part} text holds ${mark}, which would upset its <script> element")
    endif()
  endforeach()
endforeach()

string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "/*TUNER:STYLE*/" "${style}" page "${page}")
string(REPLACE "/*TUNER:PRESETS*/" "[${presets_json}]" page "${page}")
string(REPLACE "/*TUNER:WORKER*/" "${worker}" page "${page}")
string(REPLACE "/*TUNER:SCRIPT*/" "${script}" page "${page}")
# The engine last: its text is not searched for the other marks.
string(REPLACE "/*TUNER:ENGINE*/" "${engine}" page "${page}")
file(WRITE "${OUTPUT}.new" "${page}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
