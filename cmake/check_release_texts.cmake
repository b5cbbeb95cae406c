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
