// Headless runs of the project's board and search for the command-line tools: loading a maze
// without its console summary, board facts, and searches driven the way the viewers drive them.
#pragma once

#include <string>
#include <vector>

#include "assets/obj_loader.h"
#include "pathsearch/path_search.h"
#include "pathsearch/tile_board.h"

// Loads an OBJ maze with the viewers' loader, keeping its summary off the console; false when
// the file cannot be opened.
bool loadMaze(ObjModel& model, const std::string& path);
// Builds the board, keeping its "grid size::" line off the console.
void buildBoard(TileBoard& board, const ObjModel& model, float tileSize, SearchStyle style);

// Makes `to` a copy of `from`: its extent, tile size, console and tiles (search marks included),
// and the list of tiles changed since the last reset.
void copyBoard(const TileBoard& from, TileBoard& to);

// Number of tiles that are not blocked.
int freeTileCount(const TileBoard& board);
// First and last free tile by index, -1 when there is none.
int firstFreeTile(const TileBoard& board);
int lastFreeTile(const TileBoard& board);
// Steps between `from` and every tile over free tiles, four-connected; -1 where unreachable
// (and everywhere when `from` is blocked or off the board). A ShortestWays search (shortest_ways.h).
std::vector<int> tileDistances(const TileBoard& board, int from);

struct SearchRun {
    bool found = false;     // the goal was reached
    int pathTiles = 0;      // tiles on the path (gridroute prints it as "total tiles covered on path: ")
    int frames = 0;         // step calls (gridroute prints it as "cycles_taken: ")
    int expansions = 0;     // tiles taken off the open set, the start and the goal included
    double milliseconds = 0;  // see GridrouteRunner for what the time counts
};

// gridroute's searches run through GridrouteRunner (gridroute_runner.h).
// tilewalk's way: init(board, start, goal) and one expansion per frame until the search stops.
SearchRun runTilewalk(TileBoard& board, int start, int goal);
