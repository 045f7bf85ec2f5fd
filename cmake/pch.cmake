# Precompiled headers: json, glm, the standard library and (for game code) the
# engine's core headers are parsed once per target instead of once per file,
# which cuts a cold build by about a quarter. GLOWWOOD_PCH=OFF builds without them
# (every file must still include what it uses; CI builds with them).
option(GLOWWOOD_PCH "Precompile the headers every file includes" ON)

# glowwood_pch(<target> Engine|Game|Tests)
function(glowwood_pch target kind)
  if(GLOWWOOD_PCH)
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${kind}.h)
  endif()
endfunction()

# glowwood_pch_reuse(<target> <from>): the same flags as <from>, so its
# precompiled header serves as it is.
function(glowwood_pch_reuse target from)
  if(GLOWWOOD_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
