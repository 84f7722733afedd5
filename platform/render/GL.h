#pragma once
// The GL API for this build: GL 3.3 core on the desktop and headless, GLES 3.0
// on the web. Code keeps to the subset the two share.
#if defined(__EMSCRIPTEN__) || defined(PLATFORM_GLES)
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif
