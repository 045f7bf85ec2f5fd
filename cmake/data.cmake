# The game's data folder: scenes, templates, animations, replays, the generated
# sounds (with their name list) and, where the game brings its own, fonts.
#
# The binary finds it relative to itself (src/platform/core/DataDir.cpp): in a
# build tree it is build/<preset>/data, made here; installed it is
# share/glowwood beside bin/. No build path is compiled into the game.
include(GNUInstallDirs)
set(GLOWWOOD_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/glowwood CACHE STRING
    "Where the game's data is installed, under the prefix")
# The installed data folder as seen from the installed binary.
file(RELATIVE_PATH GLOWWOOD_INSTALL_DATA_RELATIVE
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${GLOWWOOD_INSTALL_DATADIR})

set(GLOWWOOD_BUILD_DATA ${CMAKE_BINARY_DIR}/data)
# The generated clips (tools/CMakeLists.txt writes them here).
set(GLOWWOOD_SOUND_DIR ${GLOWWOOD_BUILD_DATA}/sounds)
# The committed folders are links to the checkout, so that an edited scene
# plays at once, without a build.
set(GLOWWOOD_DATA_FOLDERS scenes templates animations replays)
file(MAKE_DIRECTORY ${GLOWWOOD_BUILD_DATA})
foreach(folder ${GLOWWOOD_DATA_FOLDERS})
  set(link ${GLOWWOOD_BUILD_DATA}/${folder})
  if(EXISTS ${link} AND NOT IS_SYMLINK ${link})
    file(REMOVE_RECURSE ${link})
  endif()
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets/${folder} ${link} SYMBOLIC RESULT failed)
  if(failed)
    message(FATAL_ERROR "cannot link ${link} to the checkout's assets/${folder}: ${failed}")
  endif()
endforeach()
# Files beside the folders: the names `verify --coverage` allows to stay unused.
set(GLOWWOOD_DATA_FILES coverage-allowed.txt)
foreach(file ${GLOWWOOD_DATA_FILES})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets/${file} ${GLOWWOOD_BUILD_DATA}/${file} SYMBOLIC
       RESULT failed)
  if(failed)
    message(FATAL_ERROR "cannot link ${GLOWWOOD_BUILD_DATA}/${file} to the checkout's: ${failed}")
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/assets/sounds/clips.txt ${GLOWWOOD_SOUND_DIR}/clips.txt COPYONLY)

# Tests, benchmarks and fuzz targets (never the game) may name the checkout's
# and the build tree's folders: GLOWWOOD_ASSET_DIR, GLOWWOOD_SOUND_DIR.
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildPaths.h.in ${CMAKE_BINARY_DIR}/generated/BuildPaths.h @ONLY)
add_library(glowwood_build_paths INTERFACE)
target_include_directories(glowwood_build_paths INTERFACE ${CMAKE_BINARY_DIR}/generated)
