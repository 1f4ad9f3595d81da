// The search controls' keys: cursor moves and their repeat timer, goal and start, speed,
// method labels. The cursor marker is checked with the board drawing on a GL context.
#include "core/key_state.h"
#include "pathsearch/path_search.h"
#include "tests/pathsearch/board_fixtures.h"
#include "tests/support/console_text.h"

#include <gtest/gtest.h>

namespace {

// The tests use these four codes as the arrow keys; the other key codes below are passed as bare
// numbers.
constexpr int kLeft = 100, kUp = 101, kRight = 102, kDown = 103;

// Presses each code once on a fresh KeyState, so an empty list gives a frame with no key held.
KeyState held(std::initializer_list<int> codes) {
    KeyState keys;
    for (int c : codes) keys.press(c);
    return keys;
}

// 4 x 3 board; tiles 0 and 6 are blocked.
//   0# 1  2  3
//   4  5  6# 7
//   8  9  10 11
const std::vector<std::string> kMap = {"#...", "..#.", "...."};

// One arrow-key case: the cursor and repeat timer are set directly, then applyKeys runs for the
// given number of frames with the same keys held.
struct ArrowCase {
    const char* name;
    int cursor;
    float timer;
    std::initializer_list<int> keys;
    int frames;
    int expectedCursor;
    float expectedTimer;
};

// The cases imply that each frame adds 0.3 to the timer, and that a held arrow acts once the timer
// passes 1.0 and then resets it to 0. From 0.2 the timer reads 0.5 and 0.8, then 1.1 acts on frame
// three. After the reset, 0.3, 0.6 and 0.9 pass and 1.2 acts on frame seven. A move that is
// refused at the edge or at a blocked tile still resets the timer. Left wins over right and up
// wins over down.
TEST(SearchControls, ArrowKeysMoveTheCursorAtTheRepeatRate) {
    const ArrowCase cases[] = {
        {"held from the start: not yet on frame two", 1, 0.2f, {kRight}, 2, 1, 0.8f},
        {"held from the start: acts on frame three", 1, 0.2f, {kRight}, 3, 2, 0.0f},
        {"then every fourth frame", 1, 0.2f, {kRight}, 7, 3, 0.0f},
        {"right", 8, 1.0f, {kRight}, 1, 9, 0.0f},
        {"left", 9, 1.0f, {kLeft}, 1, 8, 0.0f},
        {"up", 5, 1.0f, {kUp}, 1, 1, 0.0f},
        {"down", 5, 1.0f, {kDown}, 1, 9, 0.0f},
        {"left off the board", 4, 1.0f, {kLeft}, 1, 4, 0.0f},
        {"right off the board", 7, 1.0f, {kRight}, 1, 7, 0.0f},
        {"up off the board", 2, 1.0f, {kUp}, 1, 2, 0.0f},
        {"down off the board", 9, 1.0f, {kDown}, 1, 9, 0.0f},
        {"right onto a blocked tile", 5, 1.0f, {kRight}, 1, 5, 0.0f},
        {"up onto a blocked tile", 10, 1.0f, {kUp}, 1, 10, 0.0f},
        {"left onto blocked tile 0", 1, 1.0f, {kLeft}, 1, 1, 0.0f},
        {"off blocked tile 0", 0, 1.0f, {kRight}, 1, 1, 0.0f},
        {"left and right: left only", 9, 1.0f, {kLeft, kRight}, 1, 8, 0.0f},
        {"up and down: up only", 5, 1.0f, {kDown, kUp}, 1, 1, 0.0f},
        {"blocked left still uses up the frame", 4, 1.0f, {kLeft, kDown}, 1, 4, 0.0f},
        {"no key: the timer keeps growing", 5, 0.2f, {}, 3, 5, 1.1f},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        TileBoard board;
        buildMapBoard(board, kMap, 1.0f, SearchStyle::Gridroute);
        PathSearch search(SearchStyle::Gridroute);
        // The start and goal are both 0 here; these tests only need the board to be bound.
        search.init(board, 0, 0);
        search.cursor = c.cursor;
        search.keyRepeatTimer = c.timer;
        KeyState keys = held(c.keys);
        for (int n = 0; n < c.frames; ++n) search.applyKeys(keys);
        EXPECT_EQ(search.cursor, c.expectedCursor);
        EXPECT_NEAR(search.keyRepeatTimer, c.expectedTimer, 1e-6f);
    }
}

// expectedSteps is the stepsPerFrame value that applyKeys derives from the speed in the same
// frame.
struct SpeedCase {
    const char* name;
    float speed;
    std::initializer_list<int> keys;
    int frames;
    float expectedSpeed;
    int expectedSteps;
};

// Key 3 adds 0.03 and key 4 takes off 0.005 each frame, and stepsPerFrame is the whole part of the
// new speed. From 2.0, 33 frames give 2.99 and 2 steps, while 34 frames give 3.02 and 3 steps.
// 2999.99 becomes 3000.02 and gives 3000 steps before the speed wraps to 1. 0.003 becomes -0.002,
// which truncates to 0 steps, and the speed then wraps to 1.
TEST(SearchControls, SpeedKeys) {
    const SpeedCase cases[] = {
        {"one frame slower", 2.0f, {4}, 1, 1.995f, 1},
        {"33 frames faster", 2.0f, {3}, 33, 2.99f, 2},
        {"34 frames faster", 2.0f, {3}, 34, 3.02f, 3},
        {"both in one frame", 2.0f, {3, 4}, 1, 2.025f, 2},
        {"slower below one stands the search still", 1.0f, {4}, 1, 0.995f, 0},
        // The wrap comes after stepsPerFrame is taken.
        {"faster past 3000 wraps to 1", 2999.99f, {3}, 1, 1.0f, 3000},
        {"slower below 0 wraps to 1", 0.003f, {4}, 1, 1.0f, 0},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TileBoard board;
        buildMapBoard(board, kMap, 1.0f, SearchStyle::Gridroute);
        PathSearch search(SearchStyle::Gridroute);
        search.init(board, 0, 0);
        search.speed = c.speed;
        KeyState keys = held(c.keys);
        for (int n = 0; n < c.frames; ++n) search.applyKeys(keys);
        // The tolerance allows for rounding built up over 34 float additions.
        EXPECT_NEAR(search.speed, c.expectedSpeed, 2e-4f);
        EXPECT_EQ(search.stepsPerFrame, c.expectedSteps);
    }
}

// Each held key from 5 to 8 prints its label on every frame, in key order whatever order they were
// pressed. The last of them sets the method. Key 12 prints only its own line and leaves the method
// alone.
TEST(SearchControls, MethodKeysPrintTheirLabelEveryFrame) {
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        int frames;
        std::string out;
        SearchMethod method;
    } cases[] = {
        {"F5", {5}, 1, "Breadth first\n", BreadthFirst},
        {"F6", {6}, 1, "Dijkstra\n", Dijkstra},
        {"F7", {7}, 1, "A* Manhattan\n", AStarManhattan},
        {"F8", {8}, 1, "A* Breaking Ties\n", AStarBreakingTies},
        {"F5 for three frames", {5}, 3, "Breadth first\nBreadth first\nBreadth first\n", BreadthFirst},
        {"several: all labels, the last one sets", {7, 5}, 1, "Breadth first\nA* Manhattan\n", AStarManhattan},
        {"F12", {12}, 1, "got key\n", Dijkstra},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileBoard board;
        buildMapBoard(board, kMap, 1.0f, SearchStyle::Gridroute);
        ConsoleText out;
        PathSearch search(SearchStyle::Gridroute);
        search.console = &out;
        search.init(board, 0, 0);
        // Dijkstra is set after init, so a case that changes nothing shows Dijkstra afterwards.
        search.method = Dijkstra;
        KeyState keys = held(c.keys);
        for (int n = 0; n < c.frames; ++n) search.applyKeys(keys);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(search.method, c.method);
    }
}

// F2 moves the goal to the cursor and stops the search, keeping its cycle count. F1 restarts from
// the cursor and resets the count to 0. With both held, the goal is set first and then the search
// starts.
TEST(SearchControls, GoalAndStartKeys) {
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        int start, goal;
        bool running;
    } cases[] = {
        {"F2 sets the goal and stops", {2}, 1, 9, false},
        {"F1 starts from the cursor", {1}, 9, 11, true},
        {"F1 and F2: goal first, then start", {1, 2}, 9, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileBoard board;
        buildMapBoard(board, kMap, 1.0f, SearchStyle::Gridroute);
        QuietStream quiet;
        PathSearch search(SearchStyle::Gridroute);
        search.console = &quiet;
        search.init(board, 1, 11);
        search.restartAt(1);
        // Three steps open some tiles, so the later checks show that the keys clear the earlier
        // search.
        for (int n = 0; n < 3; ++n) search.step();
        auto openTiles = [&] {
            int n = 0;
            // The start is left out of the count, since a restarted search holds it open.
            for (int i = 0; i < board.tileCount(); ++i) n += board.tiles[i].open && i != search.start;
            return n;
        };
        ASSERT_GT(openTiles(), 0);
        search.cursor = 9;
        search.applyKeys(held(c.keys));
        EXPECT_EQ(search.start, c.start);
        EXPECT_EQ(search.goal, c.goal);
        EXPECT_EQ(search.running, c.running);
        EXPECT_EQ(search.cycles_taken, c.running ? 0 : 3);
        // The earlier search's marks and colours are gone.
        EXPECT_EQ(openTiles(), 0);
        // Every tile, the start included, is back to its blocked or free colour.
        for (int i = 0; i < board.tileCount(); ++i) {
            bool blocked = i == 0 || i == 6;
            EXPECT_TRUE(hasColour(board.tiles[i], blocked ? kBlockedColour : kGridrouteFreeColour)) << i;
        }
    }
}

}  // namespace
