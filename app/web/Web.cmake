# The browser build (the web preset, scripts/build-web.sh), with Debian's emscripten:
#   zuzod_page  the game as a web page: build/web/page/ holds index.html, zuzod.js, zuzod.wasm
#               and zuzod.data (the assets and the font, preloaded into the page's file system)
#   zuzod       the same program as the desktop's, run by node on the real file system: the
#               headless driver, whose traces are compared with the desktop build's
# No threads (no SharedArrayBuffer is needed) and C++ exceptions on, as the game uses them.

# htons and ntohs are asked for by the socket calls of the C library, which emscripten 3.1.6
# leaves out unless they are exported; SDL's audio calls autoResumeAudioContext (which starts
# the sound at the player's first touch, as browsers require) and dynCall from its own script.
set(ZUZOD_WEB_COMMON_LINK -fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_FUNCTIONS=[_main,_htons,_ntohs]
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

# The page. The font the desktop gets from fontconfig is packed at the same path.
set(ZUZOD_WEB_PAGE ${CMAKE_BINARY_DIR}/page)
set(ZUZOD_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(ZUZOD_WEB_PACKED "")
foreach(folder art settings sounds)
  list(APPEND ZUZOD_WEB_PACKED "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/${folder}@/assets/${folder}")
endforeach()
foreach(font ${ZUZOD_WEB_FONTS})
  list(APPEND ZUZOD_WEB_PACKED "SHELL:--preload-file ${font}@${font}")
endforeach()
file(GLOB_RECURSE ZUZOD_WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_executable(zuzod_page ${CMAKE_SOURCE_DIR}/app/web/BrowserMain.cpp)
target_link_libraries(zuzod_page PRIVATE zuzod_app)
zuzod_warnings(zuzod_page)
set_target_properties(zuzod_page PROPERTIES OUTPUT_NAME zuzod SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ZUZOD_WEB_PAGE})
target_link_options(zuzod_page PRIVATE ${ZUZOD_WEB_COMMON_LINK} -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
                    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/art/src" ${ZUZOD_WEB_PACKED}
                    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/page-pre.js"
                    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS])
set_property(TARGET zuzod_page APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/page-pre.js
             ${ZUZOD_WEB_ASSET_FILES})
# Beside the page: its service worker, which shows the reminders, and the game's icon for them.
add_custom_command(TARGET zuzod_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/web/index.html ${ZUZOD_WEB_PAGE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/web/reminders-worker.js
          ${ZUZOD_WEB_PAGE}/reminders-worker.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/art/icon.svg ${ZUZOD_WEB_PAGE}/icon.svg)
