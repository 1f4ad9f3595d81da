// main of lookaround, tilewalk and streamview: one 800 x 800 double-buffered window with a depth
// buffer, the program's scene set-up, the shell's callbacks, then the GLUT main loop.
#include <GL/freeglut.h>

#include "core/glut_window.h"
#include "core/window_shell.h"

int main(int argc, char** argv) {
    openWindow(argc, argv, "camera class's ");

    // The window and its GL context exist from here on.
    initScene();

    registerWindowCallbacks(
        {specialKeyDown, specialKeyUp, mouseButton, mouseMotion, display, idle});

    glutMainLoop();
    return 0;
}
