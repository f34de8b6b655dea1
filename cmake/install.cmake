# What `make install` puts where, under CMAKE_INSTALL_PREFIX (and DESTDIR):
# trvl in bin/, trvlmod2, trvlmod3, the print and pictures modules in
# libexec/trivelo/, the manual page trvl(1), the JSON Schemas of the
# commands' documents in share/trivelo/schemas/, the bash completion and the
# desktop entry.

install(TARGETS trvl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS trvlmod2 trvlmod3 RUNTIME DESTINATION ${TRIVELO_HELPER_DIR})
install(TARGETS trivelo_print trivelo_pictures LIBRARY DESTINATION ${TRIVELO_HELPER_DIR})

# The manual page is installed compressed, as Debian keeps them; -n leaves
# the name and time out, so the same page gives the same bytes.
set(TRIVELO_MAN_PAGE ${PROJECT_BINARY_DIR}/man/trvl.1.gz)
add_custom_command(
  OUTPUT ${TRIVELO_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/trvl.1 ${PROJECT_BINARY_DIR}/man/trvl.1
  COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/man/trvl.1
  DEPENDS ${PROJECT_SOURCE_DIR}/man/trvl.1
  COMMENT "Compressing the manual page trvl(1)"
  VERBATIM)
add_custom_target(man_page ALL DEPENDS ${TRIVELO_MAN_PAGE})
install(FILES ${TRIVELO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY schemas/ DESTINATION ${CMAKE_INSTALL_DATADIR}/trivelo/schemas
        FILES_MATCHING PATTERN "*.schema.json")

install(FILES packaging/bash-completion/trvl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES packaging/trivelo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
