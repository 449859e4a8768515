# Installs Veltrane like any desktop program, and packs it as a .deb.
include(GNUInstallDirs)

configure_file(packaging/veltrane.desktop.in ${VELTRANE_APP_ID}.desktop @ONLY)
configure_file(packaging/veltrane.metainfo.xml.in ${VELTRANE_APP_ID}.metainfo.xml @ONLY)

install(TARGETS veltrane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/${VELTRANE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/${VELTRANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES window/images/veltrane.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME ${VELTRANE_APP_ID}.png)
install(FILES packaging/veltrane.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${VELTRANE_APP_ID}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrane)
set(CPACK_PACKAGE_VENDOR "The Veltrane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cents calculator for musicians")
set(CPACK_PACKAGE_DESCRIPTION
    "Type a frequency ratio such as 5/4 or 3/2*4/3, press Enter, and Veltrane
shows the interval in cents.")
set(CPACK_PACKAGE_CONTACT "${VELTRANE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Veltrane developers <${VELTRANE_CONTACT}>")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELTRANE_HOMEPAGE}")
# Qt and the C++ runtime come from dpkg-shlibdeps; the fonts the window asks
# for are no libraries, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, qt6-qpa-plugins")
# A native window on a Wayland desktop; X11 (or XWayland) needs nothing more.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
