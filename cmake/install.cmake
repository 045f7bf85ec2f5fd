# What `cmake --install` puts where, and the Debian package that CPack makes of
# it (`make deb`; docs/install.md):
#   bin/glowwood
#   share/glowwood/            scenes, templates, animations, replays, sounds
#   share/applications/        the desktop entry
#   share/icons/hicolor/       the icon at every size, drawn by tools/icon
#   share/metainfo/            the AppStream description
#   share/man/man6/glowwood.6  the manual page
#   share/doc/glowwood/        LICENSE
install(TARGETS glowwood RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(folder ${GLOWWOOD_DATA_FOLDERS})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/${folder}/ DESTINATION ${GLOWWOOD_INSTALL_DATADIR}/${folder})
endforeach()
foreach(file ${GLOWWOOD_DATA_FILES})
  install(FILES ${CMAKE_SOURCE_DIR}/assets/${file} DESTINATION ${GLOWWOOD_INSTALL_DATADIR})
endforeach()
install(DIRECTORY ${GLOWWOOD_SOUND_DIR}/ DESTINATION ${GLOWWOOD_INSTALL_DATADIR}/sounds
        FILES_MATCHING PATTERN "*.ogg" PATTERN "clips.txt")

set(GLOWWOOD_DIST ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/dist/${GLOWWOOD_APP_ID}.metainfo.xml
               ${GLOWWOOD_DIST}/${GLOWWOOD_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/glowwood.6 ${GLOWWOOD_DIST}/glowwood.6 @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${GLOWWOOD_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GLOWWOOD_DIST}/${GLOWWOOD_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${GLOWWOOD_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        FILES_MATCHING PATTERN "*.png")
install(FILES ${GLOWWOOD_DIST}/glowwood.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glowwood)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The glowwood developers <glowwood@glowwood.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling platformer with a firefly companion")
set(CPACK_PACKAGE_DESCRIPTION
    "A little character runs, jumps, pushes boxes onto pressure buttons, finds a sword and beats\n"
    "three bosses across five chapters of short pages, with a firefly companion that reaches\n"
    "portals, lamps and machines. Plays with touch, mouse, keyboard or gamepad.")
string(JOIN " " CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text's font, found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fontconfig")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://glowwood.org/")
include(CPack)
