# glowwood_module(<path under src/platform> DEPS ...): a static library gw_<name>
# made of every .cpp in that folder; a folder without sources gives an
# interface library so that headers-only modules link the same way.
function(glowwood_module path)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${path}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${path}/*.cpp)
  if(sources)
    add_library(gw_${name} STATIC ${sources})
    target_link_libraries(gw_${name} PUBLIC glowwood_options ${M_DEPS})
    glowwood_pch(gw_${name} Engine)
  else()
    add_library(gw_${name} INTERFACE)
    target_link_libraries(gw_${name} INTERFACE glowwood_options ${M_DEPS})
  endif()
endfunction()
