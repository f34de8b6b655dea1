# `make package`: a Debian package of the installed files (cmake/install.cmake)
# under /usr. Its dependencies are the shared libraries the programs are
# linked with, as dpkg-shlibdeps finds them, libtinfo6, which the programs
# load when they draw on a terminal (terminal/terminfo.cpp), and the
# monospace font the printer's PDF pages take the line-drawing characters
# from. Its programs
# and modules are stripped as dh_strip strips them
# (cmake/package_strip.cmake).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trivelo)
set(CPACK_PACKAGE_VENDOR "TRIVELO")
set(CPACK_PACKAGE_CONTACT "TRIVELO maintainers <maintainers@trivelo.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode biorhythm charts, forecasts and comparisons")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "TRIVELO computes the physical (23-day), emotional (28-day) and intellectual\n\
(33-day) cycles from a birthdate and gives a day-by-day chart on the screen or\n\
on paper, a daily forecast with advice text, a two-person compatibility rating\n\
and an explanatory text, with a database of 34 names. It runs in any terminal\n\
of at least 80x25 and looks like a PC text screen with 16 colours. Printing\n\
goes to the default CUPS queue, or into PDF files without one.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_strip.cmake)
set(CPACK_TRIVELO_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libtinfo6")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups)
include(CPack)
