# Installing the game like any other desktop application, and its Debian package.
#
#   cmake --install build/release --prefix /usr/local     (or DESTDIR=... for a staging root)
#   scripts/package                                      (the .deb, with CPack)
#
# puts, under the prefix: bin/quolix; share/quolix/assets/ (the game finds them
# from its own place, bin/../share/quolix/assets: no source path is compiled in);
# the desktop entry, the AppStream metainfo, the hicolor icons (PNG at the usual
# sizes and a scalable SVG, drawn by tools/icons from the game's own shapes) and
# the man page.
include(GNUInstallDirs)

set(QUOLIX_APP_ID com.pelno.quolix)
# The release date shown by the metainfo and the man page: the last commit's,
# so a build of the same commit writes the same files.
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%cs
                OUTPUT_VARIABLE QUOLIX_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET RESULT_VARIABLE git_failed)
if(git_failed OR NOT QUOLIX_RELEASE_DATE)
  string(TIMESTAMP QUOLIX_RELEASE_DATE "%Y-%m-%d" UTC)
endif()

set(QUOLIX_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
configure_file(${CMAKE_CURRENT_LIST_DIR}/linux/${QUOLIX_APP_ID}.metainfo.xml
               ${QUOLIX_DESKTOP_DIR}/${QUOLIX_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/linux/quolix.6 ${QUOLIX_DESKTOP_DIR}/quolix.6 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/linux/${QUOLIX_APP_ID}.desktop
               ${QUOLIX_DESKTOP_DIR}/${QUOLIX_APP_ID}.desktop COPYONLY)

# The build tree runs like an installed game: build/<preset>/assets is the source tree's.
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets SYMBOLIC)

# The icons, drawn at build time.
add_executable(quolix_icons ${CMAKE_SOURCE_DIR}/tools/icons/main.cpp)
target_link_libraries(quolix_icons PRIVATE quolix_app)
set(QUOLIX_ICON_STAMP ${QUOLIX_DESKTOP_DIR}/icons.stamp)
add_custom_command(OUTPUT ${QUOLIX_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUOLIX_DESKTOP_DIR}/icons
  COMMAND quolix_icons ${QUOLIX_DESKTOP_DIR}/icons ${QUOLIX_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${QUOLIX_ICON_STAMP}
  DEPENDS quolix_icons
  COMMENT "Drawing the icons for the desktop's icon theme"
  VERBATIM)
find_program(QUOLIX_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${QUOLIX_DESKTOP_DIR}/quolix.6.gz
  COMMAND ${QUOLIX_GZIP} -9 -n -c ${QUOLIX_DESKTOP_DIR}/quolix.6 > ${QUOLIX_DESKTOP_DIR}/quolix.6.gz
  DEPENDS ${QUOLIX_DESKTOP_DIR}/quolix.6
  COMMENT "Compressing the man page")
add_custom_target(quolix_desktop_files ALL
  DEPENDS ${QUOLIX_ICON_STAMP} ${QUOLIX_DESKTOP_DIR}/quolix.6.gz)

install(TARGETS quolix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quolix/assets
        PATTERN ".gitkeep" EXCLUDE)
install(FILES ${QUOLIX_DESKTOP_DIR}/${QUOLIX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUOLIX_DESKTOP_DIR}/${QUOLIX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${QUOLIX_DESKTOP_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${QUOLIX_DESKTOP_DIR}/quolix.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The desktop files pass the desktop's own checks.
if(QUOLIX_BUILD_TESTS)
  find_program(QUOLIX_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  find_program(QUOLIX_APPSTREAMCLI appstreamcli REQUIRED)
  add_test(NAME DesktopEntryIsValid
    COMMAND ${QUOLIX_DESKTOP_FILE_VALIDATE} ${QUOLIX_DESKTOP_DIR}/${QUOLIX_APP_ID}.desktop)
  # --no-net: the screenshots' addresses are the publisher's; the build machine need not reach them.
  add_test(NAME MetainfoIsValid
    COMMAND ${QUOLIX_APPSTREAMCLI} validate --no-net --pedantic
            ${QUOLIX_DESKTOP_DIR}/${QUOLIX_APP_ID}.metainfo.xml)
endif()

# The Debian package: `cpack --config build/release/CPackConfig.cmake` (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quolix)
set(CPACK_PACKAGE_VENDOR Pelno)
set(CPACK_PACKAGE_CONTACT "Quolix developers <quolix@pelno.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number puzzle: divide the numbers, chain the combos")
# The long description: CPack puts the summary above it and indents each line by one space
# (more would make it preformatted text).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Drop numbered blocks onto a three by three board: every block divides each
neighbour whose number it divides exactly, and chains of divisions score
combos. A normal game and a three-minute time-limit game, a weekly ranking,
play with the mouse, a touch screen or the keyboard, five languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when first used rather than linked (engine/audio/MixerLibrary,
# engine/render/ImageLibrary, ranking/CurlLibrary), so dpkg-shlibdeps cannot
# see them; the fonts and the helpers of the share panel likewise.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libcurl4, fonts-noto-cjk, fonts-noto-core | fonts-dejavu-core, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
