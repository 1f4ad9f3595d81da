// The frame probe: a small library preloaded into a program under test (frame_probe.cpp). It
// counts the program's buffer swaps and the key and pointer events its GLUT callbacks received,
// and it can hold the program right after a chosen swap until the test lets it go on. The test
// and the program share one FrameProbeBlock through a file mapped by both (the file's path is in
// the program's VIEWERS_FRAME_PROBE).
//
// Why: a program draws as many frames as the machine lets it, so a key held for a span of wall
// time acts a different number of times under load. Tests instead count frames, wait for the
// program to have received an event, or drive an exact number of frames:
// - held after swap N, the window shows frame N (the swap reached the X server before the hold);
// - while held, the probe reads the program's X connection, so an event sent by the test shows in
//   queuedKeyEvents / queuedPointerEvents before the program is let go; the program handles it in
//   its next round of events, before drawing frame N + 1.
#pragma once

#include <atomic>

struct FrameProbeBlock {
    std::atomic<long long> swaps{0};          // buffer swaps the program has finished
    std::atomic<long long> holdAt{0};         // > 0: the program waits after swap holdAt (and later
                                              // ones) until holdAt is raised past it or set to 0
    std::atomic<long long> heldAt{0};         // the swap the program is waiting after; 0 when running
    std::atomic<long long> keyEvents{0};      // key presses and releases handled by its callbacks
    std::atomic<long long> pointerEvents{0};  // button presses, releases and motions handled
    std::atomic<long long> queuedKeyEvents{0};      // while held: key events read, not yet handled
    std::atomic<long long> queuedPointerEvents{0};  // while held: pointer events read, not handled
};

static_assert(std::atomic<long long>::is_always_lock_free, "the block is shared between processes");

// The environment variable that names the block's file.
inline const char* frameProbeVariable() { return "VIEWERS_FRAME_PROBE"; }
