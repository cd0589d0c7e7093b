# The game's languages at build time: every po/<language>.po compiled to
# po/<language>/LC_MESSAGES/zuzod.mo in the build tree (where the program finds them beside
# itself) and installed under share/locale; the desktop entry and the metainfo with their
# translations merged in (msgfmt --desktop / --xml); and the faces for Japanese, Chinese and
# Korean cut to the characters the catalogues use (scripts/subset-cjk-fonts.py), in fonts/ beside
# the program and installed in share/zuzod/fonts. Needs gettext, fonts-noto-cjk and Debian's
# python3-fonttools (scripts/setup.sh installs them).

find_program(ZUZOD_MSGFMT msgfmt REQUIRED)
file(GLOB ZUZOD_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(ZUZOD_LANGUAGES)
set(ZUZOD_CATALOGUES)
foreach(po ${ZUZOD_PO_FILES})
  get_filename_component(lang ${po} NAME_WE)
  list(APPEND ZUZOD_LANGUAGES ${lang})
  set(dir ${CMAKE_BINARY_DIR}/po/${lang}/LC_MESSAGES)
  add_custom_command(OUTPUT ${dir}/zuzod.mo
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${ZUZOD_MSGFMT} --check --output-file=${dir}/zuzod.mo ${po}
    DEPENDS ${po} COMMENT "Compiling the ${lang} catalogue" VERBATIM)
  list(APPEND ZUZOD_CATALOGUES ${dir}/zuzod.mo)
  if(NOT EMSCRIPTEN)
    install(FILES ${dir}/zuzod.mo DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
  endif()
endforeach()
add_custom_target(zuzod_catalogues ALL DEPENDS ${ZUZOD_CATALOGUES})

# The faces for the languages the Latin font does not write.
set(ZUZOD_CJK_COLLECTION /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc)
set(ZUZOD_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(ZUZOD_CJK_FONTS)
foreach(lang ja zh_CN ko)
  list(APPEND ZUZOD_CJK_FONTS ${ZUZOD_FONT_DIR}/NotoSansCJK-Bold-${lang}.otf)
endforeach()
# The page fetches a language's face only for a player who speaks it, and packs a tiny face of
# the languages' own names for the language list (app/web/Web.cmake).
set(ZUZOD_CJK_NAMES_ARGS)
if(EMSCRIPTEN)
  set(ZUZOD_CJK_NAMES_FONT ${ZUZOD_FONT_DIR}/NotoSansCJK-Bold-names.otf)
  set(ZUZOD_CJK_NAMES_ARGS --names-face ${ZUZOD_CJK_NAMES_FONT})
endif()
add_custom_command(OUTPUT ${ZUZOD_CJK_FONTS} ${ZUZOD_CJK_NAMES_FONT}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/subset-cjk-fonts.py --po-dir ${CMAKE_SOURCE_DIR}/po
          --names ${CMAKE_SOURCE_DIR}/platform/i18n/Language.cpp --font ${ZUZOD_CJK_COLLECTION}
          --out-dir ${ZUZOD_FONT_DIR} ${ZUZOD_CJK_NAMES_ARGS}
  DEPENDS ${ZUZOD_PO_FILES} ${CMAKE_SOURCE_DIR}/scripts/subset-cjk-fonts.py ${CMAKE_SOURCE_DIR}/platform/i18n/Language.cpp
  COMMENT "Cutting the Japanese, Chinese and Korean faces to the catalogues' characters" VERBATIM)
add_custom_target(zuzod_fonts ALL DEPENDS ${ZUZOD_CJK_FONTS})

# The desktop entry and the metainfo in every language (msgfmt reads po/LINGUAS and the .po
# files of one folder: the build's copy, listing the languages that are there).
set(ZUZOD_PO_MERGE ${CMAKE_BINARY_DIR}/po-merge)
file(MAKE_DIRECTORY ${ZUZOD_PO_MERGE})
string(REPLACE ";" "\n" linguas "${ZUZOD_LANGUAGES}")
file(WRITE ${ZUZOD_PO_MERGE}/LINGUAS "${linguas}\n")
foreach(po ${ZUZOD_PO_FILES})
  get_filename_component(name ${po} NAME)
  configure_file(${po} ${ZUZOD_PO_MERGE}/${name} COPYONLY)
endforeach()
