// The browser's GLUT ships as GL/glut.h; its declarations include freeglut's extensions the
// programs use (glutWarpPointer, glutSetCursor), which web/glut_web.js supplies.
#pragma once
#include <GL/glut.h>
