# What an installation holds besides the programs (manual pages, desktop metadata, examples,
# the copyright and changelog), and the Debian package CPack makes of the install rules:
# `cmake --build <dir> --target package` (scripts/package.sh) writes
# <dir>/package/ampernik_<version>_<arch>.deb. The version is the project's.

# Where the project is published: its reverse is the desktop metadata's ID, and the
# metadata's screenshots (the README's docs/screenshot-*.png) are read from there.
set(AMPERNIK_HOMEPAGE "https://ampernik.org" CACHE STRING "The project's home page")
set(AMPERNIK_SCREENSHOT_URL "${AMPERNIK_HOMEPAGE}/screenshots"
    CACHE STRING "Where docs/screenshot-*.png are published")
set(AMPERNIK_APPSTREAM_ID "org.ampernik.ampernik")
set(AMPERNIK_MAINTAINER "Ampernik developers <developers@ampernik.org>")
# The date of the manual pages, the release in the metadata and the changelog entry: the day
# of configuring, or SOURCE_DATE_EPOCH's for a reproducible build.
string(TIMESTAMP AMPERNIK_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP AMPERNIK_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)

set(AMP_DOC_OUT ${CMAKE_BINARY_DIR}/doc)
set(AMP_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/ampernik)
set(AMP_GZ_FILES)
# Manual pages and changelog go compressed, as Debian has them; -n keeps the name and time
# out of the archive, so the same source gives the same bytes.
function(amp_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
  set(AMP_GZ_FILES ${AMP_GZ_FILES} ${output} PARENT_SCOPE)
endfunction()

set(AMP_MAN_PAGES ampernik-cli)
if(AMPERNIK_GUI)
  list(APPEND AMP_MAN_PAGES ampernik)
endif()
foreach(page ${AMP_MAN_PAGES})
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${AMP_DOC_OUT}/${page}.1 @ONLY)
  amp_gzip(${AMP_DOC_OUT}/${page}.1 ${AMP_DOC_OUT}/${page}.1.gz)
  install(FILES ${AMP_DOC_OUT}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${AMP_DOC_OUT}/changelog @ONLY)
amp_gzip(${AMP_DOC_OUT}/changelog ${AMP_DOC_OUT}/changelog.gz)
add_custom_target(ampernik_docs ALL DEPENDS ${AMP_GZ_FILES})

# The copyright notice's years: from the project's first to the year of the build.
string(TIMESTAMP AMPERNIK_YEAR "%Y" UTC)
set(AMPERNIK_COPYRIGHT_YEARS 2026)
if(AMPERNIK_YEAR GREATER 2026)
  string(APPEND AMPERNIK_COPYRIGHT_YEARS "-${AMPERNIK_YEAR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${AMP_DOC_OUT}/copyright @ONLY)
install(FILES ${AMP_DOC_OUT}/changelog.gz ${AMP_DOC_OUT}/copyright DESTINATION ${AMP_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ampernik)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${AMP_DOCDIR}/examples)
if(AMPERNIK_GUI)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/ampernik.metainfo.xml.in
                 ${AMP_DOC_OUT}/${AMPERNIK_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${AMP_DOC_OUT}/${AMPERNIK_APPSTREAM_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ampernik)
set(CPACK_PACKAGE_VENDOR "Ampernik developers")
set(CPACK_PACKAGE_CONTACT "${AMPERNIK_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# RelWithDebInfo binaries lose their debugging sections in the package.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "draw linear electric circuits and solve them for DC and AC")
# Lines of at most 80 characters, as the package tools show them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ampernik is a desktop program for drawing linear electric circuits and solving\n\
them. A circuit is drawn on an 11 x 8 mounting board (nodes, branches,\n\
resistors, capacitors, inductors, voltage and current sources), its loops are\n\
defined, and it is solved for direct current or for sinusoidal alternating\n\
current by the loop-current method. The results come as report pages\n\
(diagrams, tables of currents, voltages and impedances, phasor and sine blocks)\n\
that can be previewed, printed and exported to BMP, PNG and PDF files.\n\
.\n\
The package also holds ampernik-cli, which reads, checks, solves and reports on\n\
circuit files (.uel) without a window, example circuits, and the program's\n\
texts in Polish and English.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${AMPERNIK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${AMPERNIK_MAINTAINER}")
# The libraries the binaries link come from dpkg-shlibdeps; libcups is loaded when printing
# asks, and the report pages are set in the Liberation fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(AMPERNIK_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2, fonts-liberation2")
  # Qt's own dialogs in Polish; the tools that the maintainer scripts run.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, shared-mime-info, desktop-file-utils")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
