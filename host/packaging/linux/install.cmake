# Installing the program as a Linux desktop application, and the Debian
# package of that installation (cpack -G DEB, which `make package` runs).
#
#   <prefix>/bin/zel-pacs-offline                   the program
#   <prefix>/lib/zel-pacs-offline/                  private libraries the program loads
#                                                   from ../lib/zel-pacs-offline beside
#                                                   itself (ZEL_INSTALL_PRIVATE_LIBDIR)
#   <prefix>/lib/zel-pacs-offline/web-extensions/   the web-process extension of the
#                                                   fast byte path (core/backend/web_extension_dir.h)
#   <prefix>/share/applications/<id>.desktop        the menu entry
#   <prefix>/share/metainfo/<id>.metainfo.xml       AppStream metadata
#   <prefix>/share/icons/hicolor/<size>/apps/<id>.* the icon
#
# <id> is the manifest's identifier. The window's WM_CLASS and the Wayland
# application id are that identifier too (the GTK back end sets them), so the
# desktop matches the window to the entry and shows the entry's icon for it.

include(GNUInstallDirs)

# The names come from the manifest compiled into the program, so the entry,
# the metadata and the package cannot drift from what the program reports.
set(ZEL_MANIFEST_HEADER ${CMAKE_CURRENT_SOURCE_DIR}/src/core/manifest.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZEL_MANIFEST_HEADER})
file(READ ${ZEL_MANIFEST_HEADER} ZEL_MANIFEST_TEXT)
function(zel_manifest_value variable key)
  if(NOT ZEL_MANIFEST_TEXT MATCHES "\n *\\.${key} = \"([^\"]+)\"")
    message(FATAL_ERROR "${ZEL_MANIFEST_HEADER} sets no .${key}")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
zel_manifest_value(ZEL_APP_ID identifier)
zel_manifest_value(ZEL_VERSION version)
zel_manifest_value(ZEL_EXECUTABLE productName)
zel_manifest_value(ZEL_APP_NAME title)
# The day the manifest's version was released (AppStream wants one per release).
set(ZEL_RELEASE_DATE 2026-12-15)

set(ZEL_INSTALL_PRIVATE_LIBDIR lib/${ZEL_EXECUTABLE} CACHE INTERNAL "")
set(ZEL_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging/linux)

install(TARGETS zel-pacs-offline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# WebKit loads every module of that folder into the page's process, so it holds
# this one alone. A module loaded with dlopen is not run: read-only, like any
# shared library in a package.
install(TARGETS zel-read-bytes LIBRARY DESTINATION ${ZEL_INSTALL_PRIVATE_LIBDIR}/web-extensions
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The entry starts the program by its full path, which is known only when
# installing (`--prefix`, or /usr in the package): written then.
install(CODE "
  set(ZEL_APP_ID \"${ZEL_APP_ID}\")
  set(ZEL_APP_NAME \"${ZEL_APP_NAME}\")
  set(ZEL_EXECUTABLE_PATH \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${ZEL_EXECUTABLE}\")
  configure_file(\"${ZEL_PACKAGING_DIR}/app.desktop.in\" \"${ZEL_GEN_DIR}/${ZEL_APP_ID}.desktop\" @ONLY)
")
install(FILES ${ZEL_GEN_DIR}/${ZEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${ZEL_PACKAGING_DIR}/app.metainfo.xml.in ${ZEL_GEN_DIR}/${ZEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ZEL_GEN_DIR}/${ZEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 24 32 48 64 128 256)
  install(FILES ${ZEL_PACKAGING_DIR}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ZEL_APP_ID}.png)
endforeach()
install(FILES ${ZEL_PACKAGING_DIR}/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZEL_APP_ID}.svg)

# The Debian package. Its Depends come from the shared libraries the installed
# files link to (dpkg-shlibdeps), not from a hand-kept list.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ZEL_EXECUTABLE})
set(CPACK_PACKAGE_VERSION ${ZEL_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvik")
set(CPACK_PACKAGE_CONTACT "Quorvik <viewer@quorvik.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "View DICOM studies without a network")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zel Viewer opens medical images on a computer that has no network.\n"
    "It finds the studies delivered on a disc or in a folder and opens their page,\n"
    "and it loads any folder of DICOM files into a fast image viewer.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/out/package)
# Only the program's own files: the test helpers and the automation build are
# never installed.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
