#pragma once
// The one place that pulls in OpenGL: core-profile prototypes, exported by the system's GL library.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
