# Run by CPack on the files staged for the package, before it packs them:
# each ELF file loses its symbols, debugging sections and the .comment and
# .note sections that nothing reads (the compilers' version strings), as
# dh_strip leaves them; shared objects keep only the symbols they need.
# The .note.* sections (build id, ABI tag, the CET property) stay.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  set(options --remove-section=.comment --remove-section=.note)
  if(file MATCHES "\\.so$")
    list(APPEND options --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_TRIVELO_STRIP}" ${options} "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip failed on ${file}")
  endif()
endforeach()
