#pragma once
// The one place that pulls in OpenGL: core-profile prototypes, exported by the system's GL library;
// in the browser, the GLES 3 header of emscripten's WebGL 2 (the renderer keeps to that subset).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif
