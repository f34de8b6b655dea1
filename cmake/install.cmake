# What `make install` puts where, under CMAKE_INSTALL_PREFIX (and DESTDIR):
# trvl in bin/, trvlmod2, trvlmod3, the server trvlserve, the print, queue
# and pictures modules in libexec/trivelo/, the manual page trvl(1), the JSON Schemas of the
# commands' documents in share/trivelo/schemas/, the bash completion, the
# desktop entry and its icon, the copyright, changelog and README in
# share/doc/trivelo/, and the package's lintian overrides.

# The manual page and the changelog name the version of project(); a
# release that changes one without the others stops here.
file(STRINGS ${PROJECT_SOURCE_DIR}/man/trvl.1 TRIVELO_MAN_TITLE REGEX "^\\.TH " LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog TRIVELO_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TRIVELO_MAN_TITLE MATCHES "\"TRIVELO ${PROJECT_VERSION}\"")
  message(FATAL_ERROR "man/trvl.1 does not name version ${PROJECT_VERSION}: ${TRIVELO_MAN_TITLE}")
endif()
if(NOT TRIVELO_CHANGELOG_TOP MATCHES "^trivelo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}: "
                      "${TRIVELO_CHANGELOG_TOP}")
endif()

install(TARGETS trvl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS trvlmod2 trvlmod3 trvlserve RUNTIME DESTINATION ${TRIVELO_HELPER_DIR})
install(TARGETS trivelo_print trivelo_queue trivelo_pictures LIBRARY DESTINATION
        ${TRIVELO_HELPER_DIR})

# The manual page and the changelog are installed compressed, as Debian
# keeps them; -n leaves the name and time out, so the same file gives the
# same bytes.
function(trivelo_gzip source output)
  get_filename_component(plain ${output} NAME_WLE)
  get_filename_component(directory ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${directory}/${plain}
    COMMAND gzip -9nf ${directory}/${plain}
    DEPENDS ${source}
    COMMENT "Compressing ${plain}"
    VERBATIM)
endfunction()
set(TRIVELO_MAN_PAGE ${PROJECT_BINARY_DIR}/man/trvl.1.gz)
set(TRIVELO_CHANGELOG ${PROJECT_BINARY_DIR}/doc/changelog.gz)
trivelo_gzip(${PROJECT_SOURCE_DIR}/man/trvl.1 ${TRIVELO_MAN_PAGE})
trivelo_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${TRIVELO_CHANGELOG})
add_custom_target(gzipped_docs ALL DEPENDS ${TRIVELO_MAN_PAGE} ${TRIVELO_CHANGELOG})
install(FILES ${TRIVELO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${TRIVELO_CHANGELOG} README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY schemas/ DESTINATION ${CMAKE_INSTALL_DATADIR}/trivelo/schemas
        FILES_MATCHING PATTERN "*.schema.json")

install(FILES packaging/bash-completion/trvl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES packaging/trivelo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/trivelo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/trivelo.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME trivelo)
