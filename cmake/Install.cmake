# What `cmake --install` puts where a Linux desktop finds it, and the Debian
# package CPack makes of the same tree (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

install(TARGETS thservice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/thservice.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/thservice.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME thservice)
set(CPACK_PACKAGE_VENDOR "thservice")
set(CPACK_PACKAGE_CONTACT "thservice developers <thservice@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Service program for thermohygrometer memory cards")
set(CPACK_PACKAGE_DESCRIPTION "Reads the SD card of a thermohygrometer, moves its readings into a database \
of instruments, prints the registration logbook and graphs as PDF and \
prepares new cards (exFAT).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The Qt and C++ libraries come from dpkg-shlibdeps; what the program loads or
# starts at run time is named here: the Qt platform plugins, Qt's Russian texts,
# the report font, and the tools that format and mount cards.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2, exfatprogs, exfat-fuse, util-linux")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "evince | okular | atril | qpdfview | xreader | mupdf | zathura, udisks2")
include(CPack)
