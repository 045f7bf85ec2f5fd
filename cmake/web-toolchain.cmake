# The browser build (the "web" preset): Debian's Emscripten, and the game's
# libraries that scripts/web-setup built for WebAssembly.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(GLOWWOOD_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps.cmake")
if(NOT EXISTS "${GLOWWOOD_WEB_DEPS}")
  message(FATAL_ERROR "${GLOWWOOD_WEB_DEPS} is missing: run scripts/web-setup (or make web) first")
endif()
include("${GLOWWOOD_WEB_DEPS}")
# GLM and nlohmann-json: Debian's headers, through a folder that holds only them.
list(APPEND CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${GLOWWOOD_WEB_HEADERS}")
list(APPEND CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${GLOWWOOD_WEB_HEADERS}")

# nlohmann-json reports bad files by throwing, so C++ exceptions are on everywhere.
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")

# emcc's link step runs JavaScript tools that need Debian's node modules (acorn);
# a node that is not Debian's own does not look for them there.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
