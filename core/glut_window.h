// The one GLUT window of a program: opening it and wiring the program's callbacks to it.
#pragma once

// GLUT initialised with the command line, RGB colour with double buffering and a depth buffer,
// 800 x 800 at (120, 120), with the given title. The window and its GL context exist when it
// returns.
void openWindow(int& argc, char** argv, const char* title);

// A program's input and frame callbacks. The motion handler serves pointer moves with and without
// a button held.
struct WindowCallbacks {
    void (*specialKeyDown)(int key, int x, int y);
    void (*specialKeyUp)(int key, int x, int y);
    void (*mouseButton)(int button, int state, int x, int y);
    void (*mouseMotion)(int x, int y);
    void (*display)();
    void (*idle)();
};

// Registers them in this order: special key down and up, mouse button, motion, passive motion,
// display, idle.
void registerWindowCallbacks(const WindowCallbacks& callbacks);
