// Preloaded into a program under test: counts its buffer swaps and the key and pointer events its
// GLUT callbacks handle, and holds it after a chosen swap (see frame_probe.h). Without
// VIEWERS_FRAME_PROBE, or when the block's file cannot be mapped, it only passes calls through.
//
// It links neither GL nor X11: a program that draws has both loaded, and the probe finds the few
// functions it needs there when the first swap comes. Preloaded ahead of everything, it carries no
// sanitizer runtime of its own.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/frame_probe.h"

namespace {

// Xlib's types, as far as the probe uses them: an event starts with its type, and the predicate
// of XCheckIfEvent gets the display, the event and one pointer.
struct XEventStart {
    int type;
    long pad[23];  // an XEvent is 24 longs
};
using Display = void;
using Bool = int;
const int keyPress = 2, keyRelease = 3, buttonPress = 4, buttonRelease = 5, motionNotify = 6;

FrameProbeBlock* mapBlock() {
    const char* path = std::getenv(frameProbeVariable());
    if (path == nullptr || path[0] == '\0') {
        return nullptr;
    }
    int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    void* memory = mmap(nullptr, sizeof(FrameProbeBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return memory == MAP_FAILED ? nullptr : static_cast<FrameProbeBlock*>(memory);
}

FrameProbeBlock* block() {
    static FrameProbeBlock* shared = mapBlock();
    return shared;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

template <typename Function>
Function loaded(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct Queued {
    long long keys = 0;
    long long pointer = 0;
};

// Looks at every queued event and takes none.
Bool countEvent(Display*, XEventStart* event, char* argument) {
    Queued* queued = reinterpret_cast<Queued*>(argument);
    if (event->type == keyPress || event->type == keyRelease) {
        ++queued->keys;
    } else if (event->type == buttonPress || event->type == buttonRelease || event->type == motionNotify) {
        ++queued->pointer;
    }
    return 0;
}

// Reads the program's X connection and counts what waits there for the next round of events.
void countQueuedEvents(Display* display) {
    using CheckIf = Bool (*)(Display*, XEventStart*, Bool (*)(Display*, XEventStart*, char*), char*);
    static CheckIf checkIf = loaded<CheckIf>("XCheckIfEvent");
    if (display == nullptr || checkIf == nullptr) {
        return;
    }
    Queued queued;
    XEventStart unused;
    checkIf(display, &unused, countEvent, reinterpret_cast<char*>(&queued));
    block()->queuedKeyEvents = queued.keys;
    block()->queuedPointerEvents = queued.pointer;
}

void holdIfAsked(long long swap) {
    FrameProbeBlock* shared = block();
    long long holdAt = shared->holdAt;
    if (holdAt <= 0 || swap < holdAt) {
        return;
    }
    using CurrentDisplay = Display* (*)();
    using Sync = int (*)(Display*, Bool);
    static CurrentDisplay currentDisplay = loaded<CurrentDisplay>("glXGetCurrentDisplay");
    static Sync sync = loaded<Sync>("XSync");
    Display* display = currentDisplay != nullptr ? currentDisplay() : nullptr;
    // The swapped picture reaches the server before the test is told that the program waits.
    if (display != nullptr && sync != nullptr) {
        sync(display, 0);
    }
    countQueuedEvents(display);
    shared->heldAt = swap;
    const timespec pause{0, 500 * 1000};
    for (;;) {
        holdAt = shared->holdAt;
        if (holdAt <= 0 || swap < holdAt) {
            break;
        }
        nanosleep(&pause, nullptr);
        countQueuedEvents(display);
    }
    shared->heldAt = 0;
}

// Each callback the program registers is called through a wrapper that counts the event once the
// program has handled it.
using KeyCallback = void (*)(unsigned char, int, int);
using SpecialCallback = void (*)(int, int, int);
using ButtonCallback = void (*)(int, int, int, int);
using MotionCallback = void (*)(int, int);

void countKey() {
    if (block() != nullptr) {
        ++block()->keyEvents;
    }
}

void countPointer() {
    if (block() != nullptr) {
        ++block()->pointerEvents;
    }
}

KeyCallback keyboardDown = nullptr, keyboardUp = nullptr;
SpecialCallback specialDown = nullptr, specialUp = nullptr;
ButtonCallback button = nullptr;
MotionCallback motion = nullptr, passiveMotion = nullptr;

void keyboardDownWrapper(unsigned char key, int x, int y) {
    keyboardDown(key, x, y);
    countKey();
}
void keyboardUpWrapper(unsigned char key, int x, int y) {
    keyboardUp(key, x, y);
    countKey();
}
void specialDownWrapper(int key, int x, int y) {
    specialDown(key, x, y);
    countKey();
}
void specialUpWrapper(int key, int x, int y) {
    specialUp(key, x, y);
    countKey();
}
void buttonWrapper(int b, int state, int x, int y) {
    button(b, state, x, y);
    countPointer();
}
void motionWrapper(int x, int y) {
    motion(x, y);
    countPointer();
}
void passiveMotionWrapper(int x, int y) {
    passiveMotion(x, y);
    countPointer();
}

template <typename Callback>
void registerThrough(const char* name, Callback callback, Callback& kept, Callback wrapper) {
    kept = callback;
    next<void (*)(Callback)>(name)(callback != nullptr ? wrapper : nullptr);
}

}  // namespace

extern "C" {

void glutSwapBuffers() {
    static void (*real)() = next<void (*)()>("glutSwapBuffers");
    real();
    if (block() != nullptr) {
        holdIfAsked(++block()->swaps);
    }
}

void glutKeyboardFunc(KeyCallback callback) {
    registerThrough("glutKeyboardFunc", callback, keyboardDown, keyboardDownWrapper);
}
void glutKeyboardUpFunc(KeyCallback callback) {
    registerThrough("glutKeyboardUpFunc", callback, keyboardUp, keyboardUpWrapper);
}
void glutSpecialFunc(SpecialCallback callback) {
    registerThrough("glutSpecialFunc", callback, specialDown, specialDownWrapper);
}
void glutSpecialUpFunc(SpecialCallback callback) {
    registerThrough("glutSpecialUpFunc", callback, specialUp, specialUpWrapper);
}
void glutMouseFunc(ButtonCallback callback) { registerThrough("glutMouseFunc", callback, button, buttonWrapper); }
void glutMotionFunc(MotionCallback callback) { registerThrough("glutMotionFunc", callback, motion, motionWrapper); }
void glutPassiveMotionFunc(MotionCallback callback) {
    registerThrough("glutPassiveMotionFunc", callback, passiveMotion, passiveMotionWrapper);
}

}  // extern "C"
