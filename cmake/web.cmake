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
foreach(file index.html glowwood-page.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${GLOWWOOD_WEB_OUT}/${file} COPYONLY)
endforeach()

# The files the game reads, packaged by Emscripten's file packager into
# glowwood.data (with its loader glowwood.data.js), at the paths the game
# looks for them: the asset folder, the generated sounds and the font.
file(GLOB_RECURSE GLOWWOOD_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(GLOWWOOD_FONT_DIR /usr/share/fonts/truetype/dejavu)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${GLOWWOOD_WEB_OUT}/glowwood.data ${GLOWWOOD_WEB_OUT}/glowwood.data.js
  COMMAND ${Python3_EXECUTABLE} /usr/share/emscripten/tools/file_packager.py
          ${GLOWWOOD_WEB_OUT}/glowwood.data --js-output=${GLOWWOOD_WEB_OUT}/glowwood.data.js
          --preload ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets
          ${GLOWWOOD_SOUND_DIR}@${GLOWWOOD_SOUND_DIR}
          ${GLOWWOOD_FONT_DIR}/DejaVuSans.ttf@${GLOWWOOD_FONT_DIR}/DejaVuSans.ttf
          ${GLOWWOOD_FONT_DIR}/DejaVuSans-Bold.ttf@${GLOWWOOD_FONT_DIR}/DejaVuSans-Bold.ttf
          --exclude "*.wav.tmp" "${CMAKE_SOURCE_DIR}/assets/sounds/*.wav" --no-heap-copy
          > ${CMAKE_BINARY_DIR}/file_packager.log
  DEPENDS ${GLOWWOOD_ASSET_FILES} ${GLOWWOOD_SOUND_DIR}/.stamp
  COMMENT "Packaging the game's files for the page"
  VERBATIM)
add_custom_target(web_data ALL DEPENDS ${GLOWWOOD_WEB_OUT}/glowwood.data)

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
      endif()
    endforeach()
  endif()
endforeach()
