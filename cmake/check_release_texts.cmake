# Run by CPack on the staged package, before it is zipped: README.txt must
# name the version it ships with, and CHANGELOG.txt must have a section for it.
set(staged ${CPACK_TEMPORARY_DIRECTORY})
file(STRINGS ${staged}/README.txt readme_names REGEX "^Torporline ${CPACK_TORPORLINE_VERSION} ")
if(NOT readme_names)
  message(FATAL_ERROR "dist/README.txt does not name ${CPACK_TORPORLINE_VERSION}")
endif()
file(STRINGS ${staged}/CHANGELOG.txt changelog_sections REGEX "^## ${CPACK_TORPORLINE_VERSION}\r?$")
if(NOT changelog_sections)
  message(FATAL_ERROR "CHANGELOG.md has no section for ${CPACK_TORPORLINE_VERSION}")
endif()
