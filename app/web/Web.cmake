# The browser build (the web preset, scripts/build-web.sh), with Debian's emscripten:
#   zuzod_page  the game as a web page: build/web/page/ holds index.html, zuzod.js, zuzod.wasm
#               and zuzod.data (the assets and the font, preloaded into the page's file system)
#   zuzod       the same program as the desktop's, run by node on the real file system: the
#               headless driver, whose traces are compared with the desktop build's
# No threads (no SharedArrayBuffer is needed) and C++ exceptions on, as the game uses them.

# htons and ntohs are asked for by the socket calls of the C library, which emscripten 3.1.6
# leaves out unless they are exported; SDL's audio calls autoResumeAudioContext (which starts
# the sound at the player's first touch, as browsers require) and dynCall from its own script.
# The page's worker hands texts to the program in memory of its own (malloc and free).
set(ZUZOD_WEB_COMMON_LINK -fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_FUNCTIONS=[_main,_htons,_ntohs,_malloc,_free]
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library-funcs.json)

# What the C library lacks, for every program of this build, and the browser's reminder runs
# (in the desktop's place, app/DesktopReminders.cpp).
target_sources(zuzod_app PRIVATE ${CMAKE_SOURCE_DIR}/app/web/compat/NoSpawn.cpp
               ${CMAKE_SOURCE_DIR}/app/web/BrowserReminders.cpp)

# The driver under node: the same main, files straight from the disk, the caller's environment.
set_target_properties(zuzod PROPERTIES SUFFIX ".js")
target_link_options(zuzod PRIVATE ${ZUZOD_WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/node-pre.js")
set_property(TARGET zuzod APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/node-pre.js)

# The page. The font the desktop gets from fontconfig is packed at the same path, cut down to the
# characters the game can show (its texts are ours, in Latin letters; numbers, punctuation, the
# multiplication sign of the rewards) and every character of the translations it writes
# (app/web/catalogue_chars.py: Cyrillic, Turkish and Polish letters), which is a twentieth of the
# whole faces on the wire.
set(ZUZOD_WEB_PAGE ${CMAKE_BINARY_DIR}/page)
set(ZUZOD_WEB_GLYPHS "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+FFFD")
set(ZUZOD_WEB_PACKED "")
foreach(folder art settings sounds)
  list(APPEND ZUZOD_WEB_PACKED "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/${folder}@/assets/${folder}")
endforeach()
set(ZUZOD_WEB_FONT_FILES "")
file(GLOB ZUZOD_WEB_PO_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(ZUZOD_WEB_CATALOGUE_CHARS ${CMAKE_BINARY_DIR}/fonts/catalogues.chars)
add_custom_command(OUTPUT ${ZUZOD_WEB_CATALOGUE_CHARS}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/app/web/catalogue_chars.py ${CMAKE_SOURCE_DIR}/po ${ZUZOD_WEB_CATALOGUE_CHARS}
  DEPENDS ${ZUZOD_WEB_PO_TEXTS} ${CMAKE_SOURCE_DIR}/app/web/catalogue_chars.py ${CMAKE_SOURCE_DIR}/scripts/subset-cjk-fonts.py
  VERBATIM)
foreach(face DejaVuSans DejaVuSans-Bold)
  set(font /usr/share/fonts/truetype/dejavu/${face}.ttf)
  set(cut ${CMAKE_BINARY_DIR}/fonts/${face}.ttf)
  add_custom_command(OUTPUT ${cut}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
    COMMAND /usr/bin/python3 -m fontTools.subset ${font} --unicodes=${ZUZOD_WEB_GLYPHS}
            --text-file=${ZUZOD_WEB_CATALOGUE_CHARS} --output-file=${cut}
    DEPENDS ${font} ${ZUZOD_WEB_CATALOGUE_CHARS} VERBATIM)
  list(APPEND ZUZOD_WEB_FONT_FILES ${cut})
  list(APPEND ZUZOD_WEB_PACKED "SHELL:--preload-file ${cut}@${font}")
endforeach()
# Further fonts the game's languages need (a face cut down to the characters of the catalogues
# that use it), as FILE or FILE@PATH-ON-THE-PAGE (FILE's own path by default); a target that
# makes them is named in ZUZOD_WEB_FONT_TARGETS. The faces the languages' build makes for
# Japanese, Chinese and Korean (ZUZOD_CJK_FONTS, by its target zuzod_fonts) are not packed: each
# is a file of the page of its own (fonts/NAME), fetched only for a player who speaks that
# language (page-pre.js) and put at /fonts/NAME; the tiny face of the languages' own names for
# the language list (ZUZOD_CJK_NAMES_FONT) is packed there.
set(ZUZOD_WEB_FACES "")
if(DEFINED ZUZOD_CJK_FONTS)
  set(ZUZOD_WEB_FACES ${ZUZOD_CJK_FONTS})
  get_filename_component(name ${ZUZOD_CJK_NAMES_FONT} NAME)
  list(APPEND ZUZOD_WEB_EXTRA_FONTS "${ZUZOD_CJK_NAMES_FONT}@/fonts/${name}")
  list(APPEND ZUZOD_WEB_FONT_TARGETS zuzod_fonts)
endif()
foreach(entry IN LISTS ZUZOD_WEB_EXTRA_FONTS)
  string(REPLACE "@" ";" parts "${entry}")
  list(GET parts 0 file)
  list(LENGTH parts count)
  if(count GREATER 1)
    list(GET parts 1 where)
  else()
    set(where "${file}")
  endif()
  list(APPEND ZUZOD_WEB_FONT_FILES ${file})
  list(APPEND ZUZOD_WEB_PACKED "SHELL:--preload-file ${file}@${where}")
endforeach()
add_custom_target(zuzod_page_fonts DEPENDS ${ZUZOD_WEB_FONT_FILES})
foreach(target IN LISTS ZUZOD_WEB_FONT_TARGETS)
  if(TARGET ${target})
    add_dependencies(zuzod_page_fonts ${target})
  endif()
endforeach()

# The game's translations: each po/LANGUAGE.po compiled by GNU gettext's msgfmt (checked as it
# compiles) and packed at /locale/LANGUAGE/LC_MESSAGES/zuzod.mo, where the page binds the
# "zuzod" domain (app/web/BrowserMain.cpp). Any number of catalogues, none included. Where the
# languages' build compiles them already (ZUZOD_CATALOGUES, po/LANGUAGE/LC_MESSAGES/zuzod.mo in
# the build tree, by its target zuzod_catalogues), those are packed.
set(ZUZOD_WEB_CATALOGUES "")
if(DEFINED ZUZOD_CATALOGUES)
  set(ZUZOD_WEB_CATALOGUES ${ZUZOD_CATALOGUES})
  add_custom_target(zuzod_page_catalogues)
  if(TARGET zuzod_catalogues)
    add_dependencies(zuzod_page_catalogues zuzod_catalogues)
  endif()
else()
  file(GLOB ZUZOD_WEB_PO CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
  if(ZUZOD_WEB_PO)
    find_program(ZUZOD_MSGFMT msgfmt REQUIRED)
  endif()
  foreach(po IN LISTS ZUZOD_WEB_PO)
    get_filename_component(language ${po} NAME_WE)
    set(mo ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/zuzod.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES
      COMMAND ${ZUZOD_MSGFMT} --check --output-file=${mo} ${po}
      DEPENDS ${po} VERBATIM)
    list(APPEND ZUZOD_WEB_CATALOGUES ${mo})
  endforeach()
  add_custom_target(zuzod_page_catalogues DEPENDS ${ZUZOD_WEB_CATALOGUES})
endif()
foreach(mo IN LISTS ZUZOD_WEB_CATALOGUES)
  # .../LANGUAGE/LC_MESSAGES/zuzod.mo
  get_filename_component(messages ${mo} DIRECTORY)
  get_filename_component(folder ${messages} DIRECTORY)
  get_filename_component(language ${folder} NAME)
  list(APPEND ZUZOD_WEB_PACKED "SHELL:--preload-file ${mo}@/locale/${language}/LC_MESSAGES/zuzod.mo")
endforeach()
file(GLOB_RECURSE ZUZOD_WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_executable(zuzod_page ${CMAKE_SOURCE_DIR}/app/web/BrowserMain.cpp ${CMAKE_SOURCE_DIR}/app/web/SoundRenders.cpp)
target_link_libraries(zuzod_page PRIVATE zuzod_app)
add_dependencies(zuzod_page zuzod_page_fonts zuzod_page_catalogues)
zuzod_warnings(zuzod_page)
set_target_properties(zuzod_page PROPERTIES OUTPUT_NAME zuzod SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ZUZOD_WEB_PAGE})
# Smallest code (-Oz, through binaryen's wasm-opt): the game's own work is a fraction of a
# millisecond a frame, so the bytes a phone waits for count for more than the speed.
target_link_options(zuzod_page PRIVATE ${ZUZOD_WEB_COMMON_LINK} -Oz -sENVIRONMENT=web,worker -sFORCE_FILESYSTEM=1 -lidbfs.js
                    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/art/src" ${ZUZOD_WEB_PACKED}
                    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/page-pre.js"
                    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS])
set_property(TARGET zuzod_page APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/page-pre.js
             ${ZUZOD_WEB_ASSET_FILES} ${ZUZOD_WEB_FONT_FILES} ${ZUZOD_WEB_CATALOGUES})

# The finished page (app/web/finish_page.py): index.html, the manifest, the icons for the home
# screen, the page's worker's script, the service worker with this build's version and files, the
# languages' faces fetched on demand (fonts/), and each file's brotli form. The page's program also runs in the page's worker (app/web/SoundRenders.cpp).
set(ZUZOD_WEB_SHELL ${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_SOURCE_DIR}/app/web/service-worker.js
                    ${CMAKE_SOURCE_DIR}/app/web/page-worker.js
                    ${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/app/web/finish_page.py
                    ${CMAKE_SOURCE_DIR}/assets/art/icon.svg ${CMAKE_SOURCE_DIR}/assets/art/splash.svg
                    ${CMAKE_SOURCE_DIR}/assets/art/splash_backdrop.svg)
add_custom_command(OUTPUT ${ZUZOD_WEB_PAGE}/page-sizes.json
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/app/web/finish_page.py ${CMAKE_SOURCE_DIR} ${ZUZOD_WEB_PAGE} ${ZUZOD_WEB_FACES}
  DEPENDS zuzod_page ${ZUZOD_WEB_SHELL} ${ZUZOD_WEB_FACES} VERBATIM)
add_custom_target(zuzod_page_finished ALL DEPENDS ${ZUZOD_WEB_PAGE}/page-sizes.json)
