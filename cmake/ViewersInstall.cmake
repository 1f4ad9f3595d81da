# Where an install puts things (GNUInstallDirs: bin, libexec, share, share/man under the prefix),
# and viewers_tool(), which installs a command-line tool and its manual page.
include(GNUInstallDirs)

# The viewers' real binaries; bin holds the launchers that start them (apps/launcher.sh.in).
set(VIEWERS_LIBEXEC_DIR ${CMAKE_INSTALL_LIBEXECDIR}/${PROJECT_NAME})
# The generated data files the viewers read.
set(VIEWERS_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})
# Manual pages, made at build time, gzipped as installed.
set(VIEWERS_MAN_DIR ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${VIEWERS_MAN_DIR})

find_program(GZIP gzip REQUIRED)

# viewers_tool(NAME): installs the tool into bin and its manual page, written by hand in
# tools/man/NAME.1.in, into share/man/man1.
function(viewers_tool name)
  if(VIEWERS_FUZZ)
    return()
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY VIEWERS_TOOLS ${name})
  set(page ${VIEWERS_MAN_DIR}/${name}.1)
  configure_file(${PROJECT_SOURCE_DIR}/tools/man/${name}.1.in ${page} @ONLY)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${GZIP} -9nkf ${page}
    DEPENDS ${page}
    COMMENT "Manual page for ${name}"
    VERBATIM)
  add_custom_target(${name}-manpage ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
