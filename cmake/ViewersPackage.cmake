# cpack -G DEB: one Debian package with everything `cmake --install` puts under /usr, its
# dependencies worked out from the binaries' shared libraries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "mazeviewers maintainers <maintainers@users.noreply.c-seed-ef423f73.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive 3D viewers of path searches on mazes and of flows")
# The long description: CPack indents each line and turns the empty line into " .".
set(CPACK_PACKAGE_DESCRIPTION "Four small OpenGL viewers: gridroute runs four search methods (breadth first,
Dijkstra, two A* variants) across a tile grid laid over a maze, step by step;
tilewalk runs one search under a free-look camera; streamview lets particles
drift over a flow field read from an image; lookaround is the free-look camera
on its own.

The tools make mazes and turn grid maps into mazes (mazegen), compare the
search methods without a window, as tables, pictures, animations and batch
runs over benchmark scenario files (searchcompare), and write the viewers'
data files (datagen).")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# The copyright file and the changelog a Debian package carries.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(CPack)
