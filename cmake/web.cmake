# The browser build's own parts, when the compiler is Emscripten (the "web"
# preset): the page, the game's packaged files, and the link settings of the
# game, its tests and its benchmarks.
set(GLOWWOOD_WEB_OUT ${CMAKE_BINARY_DIR}/page)

# SDL2_ttf built as a static library names only its static target.
if(NOT TARGET SDL2_ttf::SDL2_ttf AND TARGET SDL2_ttf::SDL2_ttf-static)
  add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
endif()

# The page: our own HTML and script beside the game's .js and .wasm.
set_target_properties(glowwood PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GLOWWOOD_WEB_OUT})
# SDL's browser code calls two of Emscripten's helpers by name: the link keeps
# them (named in a file, since their names start with "$").
file(WRITE ${CMAKE_BINARY_DIR}/sdl-js-helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(glowwood PRIVATE
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-js-helpers.json
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_glowwood_web_stored,_glowwood_web_scene,_glowwood_web_find,_glowwood_web_back,_glowwood_web_save,_glowwood_web_held
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,IDBFS,addRunDependency,removeRunDependency
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2)
foreach(file index.html glowwood-page.js manifest.webmanifest)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${GLOWWOOD_WEB_OUT}/${file} COPYONLY)
endforeach()

# The files the game reads, packaged by Emscripten's file packager into
# glowwood.data (with its loader glowwood.data.js) as the data folder beside
# the page's binary (/glowwood/data, where DataDir looks): the scenes,
# templates, animators, replays, the generated sounds and the two fonts (the
# page has no fontconfig).
set(GLOWWOOD_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(GLOWWOOD_WEB_DATA /glowwood/data)
set(GLOWWOOD_WEB_PACKED)
set(GLOWWOOD_ASSET_FILES)
foreach(folder ${GLOWWOOD_DATA_FOLDERS})
  list(APPEND GLOWWOOD_WEB_PACKED ${CMAKE_SOURCE_DIR}/assets/${folder}@${GLOWWOOD_WEB_DATA}/${folder})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/${folder}/*)
  list(APPEND GLOWWOOD_ASSET_FILES ${files})
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${GLOWWOOD_WEB_OUT}/glowwood.data ${GLOWWOOD_WEB_OUT}/glowwood.data.js
  COMMAND ${Python3_EXECUTABLE} /usr/share/emscripten/tools/file_packager.py
          ${GLOWWOOD_WEB_OUT}/glowwood.data --js-output=${GLOWWOOD_WEB_OUT}/glowwood.data.js
          --preload ${GLOWWOOD_WEB_PACKED}
          ${GLOWWOOD_SOUND_DIR}@${GLOWWOOD_WEB_DATA}/sounds
          ${GLOWWOOD_FONT_DIR}/DejaVuSans.ttf@${GLOWWOOD_WEB_DATA}/fonts/DejaVuSans.ttf
          ${GLOWWOOD_FONT_DIR}/DejaVuSans-Bold.ttf@${GLOWWOOD_WEB_DATA}/fonts/DejaVuSans-Bold.ttf
          --exclude "*.tmp" "*/.stamp" "*.wav" --no-heap-copy
          > ${CMAKE_BINARY_DIR}/file_packager.log
  DEPENDS ${GLOWWOOD_ASSET_FILES} ${GLOWWOOD_SOUND_DIR}/.stamp
  COMMENT "Packaging the game's files for the page"
  VERBATIM)
add_custom_target(web_data ALL DEPENDS ${GLOWWOOD_WEB_OUT}/glowwood.data)

# The page as an installable app that starts offline: its icons (drawn by
# tools/icon), and a service worker that keeps this build's files, named by a
# hash of them all (cmake/web-sw.cmake writes web/sw.js with it).
set(GLOWWOOD_WEB_ICONS)
foreach(size 192 512)
  set(icon ${GLOWWOOD_WEB_OUT}/icons/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E copy ${GLOWWOOD_ICON_DIR}/${size}x${size}/apps/${GLOWWOOD_APP_ID}.png ${icon}
    DEPENDS ${GLOWWOOD_ICON_DIR}/.stamp VERBATIM)
  list(APPEND GLOWWOOD_WEB_ICONS ${icon})
endforeach()
set(GLOWWOOD_WEB_CACHED index.html glowwood-page.js glowwood.data.js glowwood.js glowwood.wasm
    glowwood.data manifest.webmanifest icons/icon-192.png icons/icon-512.png)
add_custom_command(
  OUTPUT ${GLOWWOOD_WEB_OUT}/sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE=${GLOWWOOD_WEB_OUT} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
          "-DFILES=${GLOWWOOD_WEB_CACHED}" -P ${CMAKE_SOURCE_DIR}/cmake/web-sw.cmake
  DEPENDS glowwood ${GLOWWOOD_WEB_OUT}/glowwood.data ${GLOWWOOD_WEB_ICONS}
          ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/cmake/web-sw.cmake
          ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/glowwood-page.js
          ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
  COMMENT "Writing the page's service worker"
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${GLOWWOOD_WEB_OUT}/sw.js)

# Tests and benchmarks run under Node, on the machine's own files; Node wants
# the WebAssembly compiled before main() starts.
set(GLOWWOOD_NODE_LINK -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
get_property(subdirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
foreach(dir ${subdirs})
  if(dir MATCHES "/(tests|bench)$")
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_options(${t} PRIVATE ${GLOWWOOD_NODE_LINK})
        # The tests' code is compiled as the game's is; their link skips
        # binaryen's slow whole-program passes (-O3 there takes most of a test
        # binary's build), which the benchmark keeps.
        if(dir MATCHES "/tests$")
          target_link_options(${t} PRIVATE -O1)
        endif()
      endif()
    endforeach()
  endif()
endforeach()
