# Installing and packages.  The host build installs the program, its manual
# page, its bash completion and its documents with the copyright file, and
# CPack makes a Debian package of them; the Windows and DOS builds each make
# a .zip of their program with its documents and licence as text with CR LF.

set(CPACK_PACKAGE_NAME zandrift)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The zandrift developers")
set(CPACK_PACKAGE_CONTACT "The zandrift developers <zandrift@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "list and export the database of ZX81 text adventures")
set(CPACK_PACKAGE_DESCRIPTION
    "zandrift reads a ZX81 program saved as a .P file that holds a text \
adventure written with the BASIC adventure system that keeps its logic in \
the arrays A$ and C$, and writes a readable listing of the game's database, \
every item with its ZX81 address: the condition tables, objects, locations, \
messages, connections, vocabulary, start positions, system messages and \
object words.  It also writes the game as JSON, its map for Graphviz, the \
BASIC program and the variables of any .P file, a line on each of many \
files, and what a game's data points at in vain, and it writes an edited \
JSON export back into a .P file.")
set(ZANDRIFT_CRLF ${CMAKE_CURRENT_BINARY_DIR}/crlf)

# A copy of `file` (from the source folder) with CR LF line ends, as `name`.
function(zandrift_crlf file name)
  add_custom_command(OUTPUT ${ZANDRIFT_CRLF}/${name}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${file}
      -DOUT=${ZANDRIFT_CRLF}/${name} -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${file} VERBATIM)
  set_property(GLOBAL APPEND PROPERTY ZANDRIFT_CRLF_FILES ${ZANDRIFT_CRLF}/${name})
endfunction()

set(ZANDRIFT_EXAMPLE_TEXTS
  demo.lst demo-v.lst demo.json demo.dot demo-basic.txt demo-vars.txt
  tower.lst tower-v.lst tower.json tower.dot tower-basic.txt tower-vars.txt)

if(ZANDRIFT_DOS_COM)
  configure_file(docs/zandrift-dos.txt ${CMAKE_CURRENT_BINARY_DIR}/zandrift-dos.txt @ONLY)
  add_custom_command(OUTPUT ${ZANDRIFT_CRLF}/ZANDRIFT.TXT
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_BINARY_DIR}/zandrift-dos.txt
      -DOUT=${ZANDRIFT_CRLF}/ZANDRIFT.TXT -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/zandrift-dos.txt VERBATIM)
  add_custom_target(zandrift_texts ALL DEPENDS ${ZANDRIFT_CRLF}/ZANDRIFT.TXT)
  zandrift_crlf(LICENSE LICENSE.TXT)
  get_property(texts GLOBAL PROPERTY ZANDRIFT_CRLF_FILES)
  add_custom_target(zandrift_license ALL DEPENDS ${texts})
  install(PROGRAMS $<TARGET_FILE:zandrift_com> DESTINATION .)
  install(FILES ${ZANDRIFT_CRLF}/ZANDRIFT.TXT ${ZANDRIFT_CRLF}/LICENSE.TXT DESTINATION .)
  install(FILES examples/demo.p DESTINATION . RENAME DEMO.P)
  install(FILES examples/tower.p DESTINATION . RENAME TOWER.P)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)   # DOS names have 8.3 letters
  set(CPACK_PACKAGE_FILE_NAME zandrift-${PROJECT_VERSION}-dos)
elseif(WIN32)
  zandrift_crlf(README.md README.txt)
  zandrift_crlf(LICENSE LICENSE.txt)
  zandrift_crlf(docs/zandrift.schema.json zandrift.schema.json)
  foreach(text ${ZANDRIFT_EXAMPLE_TEXTS})
    zandrift_crlf(examples/${text} examples/${text})
  endforeach()
  # The manual page, as text: Windows has no man.
  find_program(ZANDRIFT_MANDOC mandoc)
  find_program(ZANDRIFT_GROFF groff)
  configure_file(docs/zandrift.1.in ${CMAKE_CURRENT_BINARY_DIR}/zandrift.1 @ONLY)
  add_custom_command(OUTPUT ${ZANDRIFT_CRLF}/zandrift.txt
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_BINARY_DIR}/zandrift.1
      -DOUT=${ZANDRIFT_CRLF}/zandrift.txt -DMANDOC=${ZANDRIFT_MANDOC}
      -DGROFF=${ZANDRIFT_GROFF} -P ${PROJECT_SOURCE_DIR}/cmake/manual-text.cmake
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/zandrift.1 VERBATIM)
  get_property(texts GLOBAL PROPERTY ZANDRIFT_CRLF_FILES)
  add_custom_target(zandrift_texts ALL DEPENDS ${texts} ${ZANDRIFT_CRLF}/zandrift.txt)
  install(TARGETS zandrift RUNTIME DESTINATION .)
  install(FILES ${ZANDRIFT_CRLF}/README.txt ${ZANDRIFT_CRLF}/LICENSE.txt
    ${ZANDRIFT_CRLF}/zandrift.schema.json ${ZANDRIFT_CRLF}/zandrift.txt DESTINATION .)
  install(DIRECTORY ${ZANDRIFT_CRLF}/examples/ DESTINATION examples)
  install(FILES examples/demo.p examples/tower.p DESTINATION examples)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME zandrift-${PROJECT_VERSION}-win32)
else()
  include(GNUInstallDirs)
  configure_file(docs/zandrift.1.in ${CMAKE_CURRENT_BINARY_DIR}/zandrift.1 @ONLY)
  install(TARGETS zandrift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zandrift.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES docs/zandrift.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zandrift)
  set(ZANDRIFT_COPYRIGHT ${CMAKE_CURRENT_BINARY_DIR}/copyright)
  include(cmake/copyright.cmake)
  install(FILES README.md docs/zandrift.schema.json ${ZANDRIFT_COPYRIGHT}
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES docs/demo-map.svg DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "graphviz, bash-completion")   # --dot's maps; the completion
  if(NOT ZANDRIFT_STATIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)   # a static program needs nothing
  endif()
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
