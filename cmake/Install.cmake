# Installs Veltrane like any desktop program, and packs it as a .deb.

configure_file(packaging/veltrane.desktop.in ${VELTRANE_APP_ID}.desktop @ONLY)
configure_file(packaging/veltrane.metainfo.xml.in ${VELTRANE_APP_ID}.metainfo.xml @ONLY)

install(TARGETS veltrane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET veltrane_audio)
    install(TARGETS veltrane_audio LIBRARY DESTINATION ${VELTRANE_PLUGIN_INSTALL_DIR})
endif()
install(FILES ${PROJECT_BINARY_DIR}/${VELTRANE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/${VELTRANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(_size 16 24 32 48)
    install(FILES packaging/icons/veltrane-${_size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
        RENAME ${VELTRANE_APP_ID}.png)
endforeach()
install(FILES packaging/veltrane.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${VELTRANE_APP_ID}.svg)

# The manual page, the changelog and the copyright, where a Debian system
# keeps them. gzip -n leaves the time stamp out, so builds are reproducible.
set(_doc ${CMAKE_INSTALL_DATADIR}/doc/veltrane)
configure_file(packaging/copyright.in copyright @ONLY)
foreach(_page veltrane.1 changelog)
    configure_file(packaging/${_page}.in ${_page} @ONLY)
    add_custom_command(OUTPUT ${_page}.gz
        COMMAND gzip -9 -n -c ${_page} > ${_page}.gz
        DEPENDS ${PROJECT_BINARY_DIR}/${_page}
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
endforeach()
add_custom_target(veltrane_docs ALL DEPENDS veltrane.1.gz changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/veltrane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/copyright
    DESTINATION ${_doc})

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
# Qt (Qt SVG among it, for a picture of the trace) and the C++ runtime come
# from dpkg-shlibdeps; the X11 platform plugin, and the offscreen one that
# `--picture` draws on, ship with libqt6gui6. The font the window asks for (DejaVu Sans Condensed)
# is no library, so it is named here; it brings fonts-dejavu-core along.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra")
# A native window on a Wayland desktop (X11 or XWayland needs nothing more),
# a sound server for Play (without one, Play says so), and glyphs for the
# digits of the scripts that the entry reads and DejaVu lacks: Devanagari,
# Bengali, Tamil, Thai and the rest.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, pulseaudio | pipewire-pulse, fonts-noto-core")
include(CPack)
