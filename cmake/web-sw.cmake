# Writes the page's service worker (web/sw.js) into PAGE with this build's
# name: the first 16 hex digits of a SHA-256 over the names and contents of
# FILES, the files it keeps. Any change to any of them is a new build, so the
# page's second visit after an update fetches the new files once.
set(all "")
foreach(file ${FILES})
  file(SHA256 ${PAGE}/${file} sum)
  string(APPEND all "${file} ${sum}\n")
endforeach()
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 GLOWWOOD_BUILD)
set(list "")
foreach(file ${FILES})
  if(file STREQUAL "index.html")
    set(file "./")  # the page is asked for by its folder
  endif()
  string(APPEND list "  '${file}',\n")
endforeach()
set(GLOWWOOD_PRECACHE "${list}")
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)
file(WRITE ${PAGE}/build.txt "${GLOWWOOD_BUILD}\n")
