/*
 * Opens the program's one GLUT window, then attaches its callbacks; registering needs that window
 * first, since GLUT binds these callbacks to the current window.
 */
#include "core/glut_window.h"

#include <GL/freeglut.h>

void openWindow(int& argc, char** argv, const char* title) {
    // GLUT must be initialised before any other glut call, and it may take its own options out of
    // argc and argv.
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 800);
    glutInitWindowPosition(120, 120);
    glutCreateWindow(title);
}

void registerWindowCallbacks(const WindowCallbacks& callbacks) {
    glutSpecialFunc(callbacks.specialKeyDown);
    glutSpecialUpFunc(callbacks.specialKeyUp);
    glutMouseFunc(callbacks.mouseButton);
    glutMotionFunc(callbacks.mouseMotion);
    glutPassiveMotionFunc(callbacks.mouseMotion);
    glutDisplayFunc(callbacks.display);
    glutIdleFunc(callbacks.idle);
}
