# How the game installs like any packaged Linux game: the binary in bin/, the scenes in share/quillane/, a menu
# entry, AppStream metainfo and the icon theme's sizes painted by the game's own image code; and the Debian
# package CPack builds from that (`make package`).

# The game's name, package id and web home come from its own settings file, so they are written in one place.
file(READ "${PROJECT_SOURCE_DIR}/scenes/game_settings.json" quillane_settings_json)
string(JSON QUILLANE_NAME GET "${quillane_settings_json}" game name)
string(JSON QUILLANE_APP_ID GET "${quillane_settings_json}" game package_id)
string(JSON QUILLANE_HOMEPAGE GET "${quillane_settings_json}" package homepage)
string(JSON QUILLANE_SCREENSHOTS GET "${quillane_settings_json}" package screenshots)
string(JSON QUILLANE_DEVELOPER GET "${quillane_settings_json}" package developer)
string(JSON QUILLANE_MAINTAINER GET "${quillane_settings_json}" package maintainer)
set(QUILLANE_SUMMARY "Steer a rolling ball down an endless road")

# The release date of this version is the one CHANGELOG.md gives it: a version without an entry there is not
# ready to ship.
file(READ "${PROJECT_SOURCE_DIR}/CHANGELOG.md" quillane_changelog)
string(REPLACE "." "\\." quillane_version_re "${PROJECT_VERSION}")
if(NOT quillane_changelog MATCHES "## \\[${quillane_version_re}\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])")
  message(FATAL_ERROR "CHANGELOG.md has no entry \"## [${PROJECT_VERSION}] - YYYY-MM-DD\" for this version")
endif()
set(QUILLANE_RELEASE_DATE "${CMAKE_MATCH_1}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/CHANGELOG.md" "${PROJECT_SOURCE_DIR}/scenes/game_settings.json")

set(QUILLANE_DESKTOP_FILE "${PROJECT_BINARY_DIR}/packaging/quillane.desktop")
set(QUILLANE_METAINFO_FILE "${PROJECT_BINARY_DIR}/packaging/${QUILLANE_APP_ID}.metainfo.xml")
configure_file(packaging/quillane.desktop.in "${QUILLANE_DESKTOP_FILE}" @ONLY)
configure_file(packaging/metainfo.xml.in "${QUILLANE_METAINFO_FILE}" @ONLY)

# The icon at the icon theme's usual sizes.
set(QUILLANE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(QUILLANE_ICON_DIR "${PROJECT_BINARY_DIR}/packaging/icons")
set(quillane_icon_files "")
foreach(size ${QUILLANE_ICON_SIZES})
  list(APPEND quillane_icon_files "${QUILLANE_ICON_DIR}/hicolor/${size}x${size}/apps/quillane.png")
endforeach()
add_custom_command(OUTPUT ${quillane_icon_files}
  COMMAND quillane_icons "${QUILLANE_ICON_DIR}" ${QUILLANE_ICON_SIZES}
  DEPENDS quillane_icons
  COMMENT "Painting the game's icon")
add_custom_target(quillane_icon_theme ALL DEPENDS ${quillane_icon_files})

install(TARGETS quillane RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/scenes" DESTINATION "${QUILLANE_INSTALL_DATA_SUBDIR}"
  FILES_MATCHING PATTERN "*.json")
install(FILES "${QUILLANE_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${QUILLANE_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${QUILLANE_ICON_DIR}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")

# The Debian package: `make package` (or `cpack` in the build folder) writes quillane_VERSION_ARCH.deb. Its
# library dependencies are read off the binary by dpkg-shlibdeps, so they follow what the build links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${QUILLANE_DEVELOPER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${QUILLANE_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION "A 3D endless runner made for playing upright, as on a phone.
A ball rolls down an endless road, faster and faster: drag to steer it
between the obstacles, hit a jump pad to fly over a wall and pick up
diamonds to buy new balls in the shop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILLANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL loads OpenGL when it opens the window, so the binary's own list of libraries does not show it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
# Mesa's drivers draw the game where the machine has no GPU driver of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
