# The Debian package's copyright file, in the machine-readable format,
# made from LICENSE: its notice and its text, each line indented.
# usage: include() with ZANDRIFT_COPYRIGHT set to the file to write.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(STRIP "${license}" license)
string(REPLACE "\n" ";" license "${license}")   # the lines, empty ones too
list(GET license 2 notice)                      # "Copyright (c) YEAR HOLDER"
string(REGEX REPLACE "^Copyright \\(c\\) " "" notice "${notice}")
list(SUBLIST license 4 -1 terms)                # after the notice's empty line
set(text "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
         "Upstream-Name: zandrift\n"
         "Upstream-Contact: ${CPACK_PACKAGE_CONTACT}\n"
         "\n"
         "Files: *\n"
         "Copyright: ${notice}\n"
         "License: Expat\n")
foreach(line IN LISTS terms)
  if(line STREQUAL "")
    string(APPEND text " .\n")
  else()
    string(APPEND text " ${line}\n")
  endif()
endforeach()
string(REPLACE ";" "" text "${text}")   # the list's separators
file(WRITE ${ZANDRIFT_COPYRIGHT} "${text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
