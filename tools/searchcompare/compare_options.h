// searchcompare's command line: the options as fields, and their definitions for CLI11.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/comparepic/picture_palette.h"
#include "tools/searchcompare/tile_choice.h"

struct CompareOptions {
    std::string mazePath;  // an OBJ maze, a .map or a text grid; with --scen it may be left out
                           // when the scenario lines' maps are looked up (--maps, several --scen)
    int moves = 4;         // --moves: 4, gridroute's board and methods; 8, the map's own cells
    bool movesGiven = false;
    std::string methodsText;
    std::vector<int> methods;  // --methods: indices into the move set's method table, ascending
                               // (method_choice.h); every method when not given
    double tileSize = 0.5;
    TileChoice start;  // default: the first free cell (tile)
    TileChoice goal;   // default: the last free cell (tile)
    int stepsPerFrame = 2;
    std::string picturePath;    // --picture: the four finished searches as a PNG
    std::string animationPath;  // --animation: the four searches growing, as a GIF
    int every = 0;              // --every: displayed frames per GIF frame; 0 chooses
    int panelPixels = 0;        // --panel-pixels: longer side of a panel's board at most; 0: 480, or
                                // up to 600 for a board of up to 600 tiles a side (a pixel a tile)
    int maxFrames = 3000;       // --max-frames: a longer animation is refused

    // Batch runs over a scenario file.
    std::vector<std::string> scenarioPaths;  // --scen, each given; empty: one run from start to goal
    std::string scenarioPath;  // the first of them (a batch sets the one it runs)
    std::string mapsDir;       // --maps: where the maps the scenario lines name are; empty: beside each file
    bool bucketGiven = false;
    int bucketLow = 0, bucketHigh = 0;
    int limit = 0;        // 0: every selected scenario
    std::string csvPath;  // empty: no CSV
    std::string plotPath;  // --plot: the batch's mean expansions and time per bucket, PNG or SVG
    bool byBucket = false;  // --by-bucket: figures per bucket and method under the summary
    int threads = 0;      // 0: one per core
    int shard = 0;        // --shard K/N: K (from 1), 0 without --shard
    int shards = 0;       // N

    // Pictures for print, and one scenario of a file as the start and goal.
    PaletteKind palette = PaletteKind::Gridroute;  // --palette
    int scenarioId = -1;  // --scen-id N: with --scen, search scenario N (its id, from 0) alone
};

// Defines every option on `app`, writing into `options`.
void defineCompareOptions(CLI::App& app, CompareOptions& options);

// Reads the command line into `options`. Returns -1 when searchcompare goes on; otherwise the
// status to end with: 0 after --help, 2 after a mistake (reported on standard error).
int readCompareOptions(int argc, char** argv, CompareOptions& options);
