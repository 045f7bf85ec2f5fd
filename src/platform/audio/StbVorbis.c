/* The Ogg Vorbis decoder: Debian's stb_vorbis (libstb-dev), whose one header
   holds its implementation, compiled into the audio module. The browser build
   compiles the same file for WebAssembly. */
#include <stb/stb_vorbis.h>
