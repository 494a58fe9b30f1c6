# Installing and the Debian package. The installed tree is relocatable:
# bin/ holds the two programs and share/<project>/ the samples, which the
# wizard finds from its own path (so these two names are fixed, whatever
# GNUInstallDirs would say), then the menu entry, the icon, the manual pages
# and the package's documents in their Debian places.
set(PACKAGE_MAINTAINER "Stereogram developers <stereogram@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(DATA_FOLDER ${CPACK_PACKAGING_INSTALL_PREFIX}/share/${PROJECT_NAME})

install(TARGETS stereogram stereogram-wizard RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/deepmaps ${CMAKE_BINARY_DIR}/bin/textures
        DESTINATION share/${PROJECT_NAME})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/stereogram.desktop DESTINATION share/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION share/icons/hicolor)

# Manual pages and the changelog carry the version; Debian keeps them
# compressed, without a time stamp in the gzip header.
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(compressed)
foreach(template stereogram.1 stereogram-wizard.1 changelog)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${template}.in ${packaging_out}/${template} @ONLY)
  add_custom_command(
    OUTPUT ${packaging_out}/${template}.gz
    COMMAND sh -c "gzip -9n < ${template} > ${template}.gz"
    WORKING_DIRECTORY ${packaging_out}
    DEPENDS ${packaging_out}/${template}
    VERBATIM)
  list(APPEND compressed ${packaging_out}/${template}.gz)
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed})
install(FILES ${packaging_out}/stereogram.1.gz ${packaging_out}/stereogram-wizard.1.gz DESTINATION share/man/man1)
install(FILES ${packaging_out}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION share/doc/${PROJECT_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages as dpkg-shlibdeps finds them, and the font: FLTK
# asks fontconfig for it by name, so no tool sees that dependency.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-image stereograms from depth maps")
set(CPACK_PACKAGE_DESCRIPTION "Turns a depth map, a picture whose brightness is depth, into a
single-image stereogram: a picture of random dots, or of a repeated texture,
in which the relief of the depth map appears when the eyes converge behind
it. The wizard saves a 24-bit BMP; the command line also reads PNG, JPEG,
TGA and PGM/PPM and writes PNG.

It comes as a three-page wizard with Russian texts (stereogram-wizard, in
the desktop's menu) and as a command line (stereogram), on the same engine.
Sample depth maps and a texture are included.")
include(CPack)
