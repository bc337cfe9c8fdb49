# Installation: `cmake --install build --prefix DIR` puts the tav program in
# DIR/bin and its manual page in DIR/share/man/man1.  The manual page is
# generated at build time from the help pages the program itself prints
# (cmake/ManPage.cmake), so it always says what the installed program says.
include(GNUInstallDirs)

set(TAV_MAN_PAGE ${PROJECT_BINARY_DIR}/tav.1)
add_custom_command(
  OUTPUT ${TAV_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DTAV=$<TARGET_FILE:tav> -DOUTPUT=${TAV_MAN_PAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS tav ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Generating the manual page tav.1 from the help pages"
  VERBATIM)
add_custom_target(tav_man_page ALL DEPENDS ${TAV_MAN_PAGE})

install(TARGETS tav RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TAV_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
