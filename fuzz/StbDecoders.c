/* The PNG and Vorbis decoders compiled here from Debian's stb headers, so
   that the fuzzers see their code (the shipped library is not instrumented
   and would be a blind spot). The app itself links the library. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_vorbis.h>
