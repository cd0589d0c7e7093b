# Installing the game as a desktop program (cmake --install, GNUInstallDirs) and its Debian
# package (cpack -G DEB): the program in bin/ (games/ in the package, as Debian keeps games),
# the assets in share/zuzod/, the desktop entry, the icon in the hicolor theme (the SVG and PNG
# sizes rendered from it at build time), the AppStream metainfo, the man page and, in the
# package, the copyright file and the changelog in share/doc/zuzod/.

set(ZUZOD_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS zuzod RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(ZUZOD_DEBIAN_PACKAGE)
  # Stripped as Debian's own packages are: no symbols, and no .comment or .note sections (the
  # compiler's version stamps, which strip alone keeps).
  install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --strip-unneeded --remove-section=.comment
                  --remove-section=.note \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zuzod\"
                  COMMAND_ERROR_IS_FATAL ANY)")
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/art ${CMAKE_SOURCE_DIR}/assets/settings ${CMAKE_SOURCE_DIR}/assets/sounds
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zuzod
        PATTERN src EXCLUDE PATTERN README.md EXCLUDE PATTERN .gitignore EXCLUDE)
# The desktop entry with its name, comment and keywords in every language of po/.
set(ZUZOD_DESKTOP_FILE ${CMAKE_BINARY_DIR}/desktop/${ZUZOD_APP_ID}.desktop)
add_custom_command(OUTPUT ${ZUZOD_DESKTOP_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop
  COMMAND ${ZUZOD_MSGFMT} --desktop --template=${ZUZOD_PACKAGING}/${ZUZOD_APP_ID}.desktop -d ${ZUZOD_PO_MERGE}
          --output-file=${ZUZOD_DESKTOP_FILE}
  DEPENDS ${ZUZOD_PACKAGING}/${ZUZOD_APP_ID}.desktop ${ZUZOD_PO_FILES} VERBATIM)
install(FILES ${ZUZOD_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZUZOD_CJK_FONTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/zuzod/fonts)
# The game's page is set once, as the store link of the game's settings (a five-star rating opens
# it, sharing sends it); the metainfo names the same address as the homepage.
file(READ ${CMAKE_SOURCE_DIR}/assets/settings/knifegame.json ZUZOD_SETTINGS_TEXT)
string(JSON ZUZOD_HOMEPAGE GET "${ZUZOD_SETTINGS_TEXT}" storeLink)
configure_file(${ZUZOD_PACKAGING}/${ZUZOD_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ZUZOD_APP_ID}.metainfo.xml @ONLY)
# Its summary, description and captions in every language of po/.
set(ZUZOD_METAINFO_FILE ${CMAKE_BINARY_DIR}/metainfo/${ZUZOD_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${ZUZOD_METAINFO_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/metainfo
  COMMAND ${ZUZOD_MSGFMT} --xml --template=${CMAKE_BINARY_DIR}/${ZUZOD_APP_ID}.metainfo.xml -d ${ZUZOD_PO_MERGE}
          --output-file=${ZUZOD_METAINFO_FILE}
  DEPENDS ${CMAKE_BINARY_DIR}/${ZUZOD_APP_ID}.metainfo.xml ${ZUZOD_PO_FILES} VERBATIM)
add_custom_target(zuzod_desktop_files ALL DEPENDS ${ZUZOD_DESKTOP_FILE} ${ZUZOD_METAINFO_FILE})
install(FILES ${ZUZOD_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/assets/art/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZUZOD_APP_ID}.svg)

# PNG icons for menus and docks that want fixed sizes, rendered from the same SVG by the same
# rasteriser the game uses.
set(icons)
foreach(size 16 24 32 48 64 128 256 512)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${ZUZOD_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND render_icon ${CMAKE_SOURCE_DIR}/assets/art/icon.svg ${size} ${png}
    DEPENDS render_icon ${CMAKE_SOURCE_DIR}/assets/art/icon.svg
    COMMENT "Rendering the ${size} px icon" VERBATIM)
  list(APPEND icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zuzod_icons ALL DEPENDS ${icons})

# The man page, compressed as Debian keeps them.
set(man ${CMAKE_BINARY_DIR}/man/zuzod.6.gz)
add_custom_command(OUTPUT ${man}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "gzip -9n -c '${ZUZOD_PACKAGING}/zuzod.6' > '${man}'"
  DEPENDS ${ZUZOD_PACKAGING}/zuzod.6 VERBATIM)
add_custom_target(zuzod_man ALL DEPENDS ${man})
install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The package's copyright (machine-readable) and its changelog, compressed as the man page.
if(ZUZOD_DEBIAN_PACKAGE)
  set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND sh -c "gzip -9n -c '${ZUZOD_PACKAGING}/changelog' > '${changelog}'"
    DEPENDS ${ZUZOD_PACKAGING}/changelog VERBATIM)
  add_custom_target(zuzod_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} ${ZUZOD_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${ZUZOD_PACKAGING}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zuzod)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zuzod)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zuzod developers")
set(CPACK_PACKAGE_CONTACT "Zuzod developers <dev@zuzod.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger game: throw knives into a turning target")
# The extended description as dpkg shows it: lines of at most 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A round target turns in eased bursts at the top of the screen and every tap,"
  "click or key press throws a knife straight up into it. Knives stick and turn"
  "with the target; a throw that meets a knife already stuck, or an obstacle on"
  "the rim, bounces off and the round is lost. Every fifth stage a boss waits;"
  "coins on the rim buy new knives.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zuzod developers <dev@zuzod.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Texts are drawn with a sans-serif font that fontconfig finds; the libraries come from shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-freefont-ttf")
# (The faces for Japanese, Chinese and Korean ship in the package, cut to the game's texts.)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's build strips the program itself (above), more thoroughly than CPack would.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
