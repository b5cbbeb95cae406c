# Run by CPack on the staged package, before it is zipped: README.txt must
# name the version it ships with, and CHANGELOG.txt's newest section must be it.
set(staged ${CPACK_TEMPORARY_DIRECTORY})
file(STRINGS ${staged}/README.txt readme_names REGEX "^Torporline ${CPACK_TORPORLINE_VERSION} ")
if(NOT readme_names)
  message(FATAL_ERROR "dist/README.txt does not name ${CPACK_TORPORLINE_VERSION}")
endif()
# The newest section, the first, is the version the zip ships: no
# "Unreleased" above it.
file(STRINGS ${staged}/CHANGELOG.txt changelog_sections REGEX "^## ")
list(GET changelog_sections 0 newest)
string(STRIP "${newest}" newest)
if(NOT newest STREQUAL "## ${CPACK_TORPORLINE_VERSION}")
  message(FATAL_ERROR "CHANGELOG.md's first section is '${newest}', not ${CPACK_TORPORLINE_VERSION}")
endif()
# The tuner page must be there, built for this version.
if(NOT EXISTS "${staged}/Torporline Tuner.html")
  message(FATAL_ERROR "the package has no Torporline Tuner.html: build the wasm preset first (./dev dist does)")
endif()
file(STRINGS "${staged}/Torporline Tuner.html" page_titles REGEX "<title>Torporline Tuner ${CPACK_TORPORLINE_VERSION}</title>")
if(NOT page_titles)
  message(FATAL_ERROR "Torporline Tuner.html is not the page of ${CPACK_TORPORLINE_VERSION}")
endif()
