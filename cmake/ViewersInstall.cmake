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

find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)

# viewers_tool(NAME "what it does, for the manual page's NAME line"): installs the tool into bin and
# its manual page, made from its --help and --version by help2man, into share/man/man1.
function(viewers_tool name summary)
  if(VIEWERS_FUZZ)
    return()
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY VIEWERS_TOOLS ${name})
  if(NOT HELP2MAN)
    message(WARNING "help2man not found: no manual page for ${name} (tools/ensure-deps.sh build installs it)")
    return()
  endif()
  set(page ${VIEWERS_MAN_DIR}/${name}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${HELP2MAN} --no-info --section=1 --name=${summary} --output=${page} $<TARGET_FILE:${name}>
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS ${name}
    COMMENT "Manual page for ${name}"
    VERBATIM)
  add_custom_target(${name}-manpage ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
