// searchcompare's command line: the options as fields, and their definitions for CLI11.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "tools/searchcompare/tile_choice.h"

struct CompareOptions {
    std::string mazePath;  // an OBJ maze, a .map or a text grid
    double tileSize = 0.5;
    TileChoice start;  // default: the first free cell (tile)
    TileChoice goal;   // default: the last free cell (tile)
    int stepsPerFrame = 2;

    // Batch runs over a scenario file.
    std::string scenarioPath;  // empty: one run from start to goal
    bool bucketGiven = false;
    int bucketLow = 0, bucketHigh = 0;
    int limit = 0;        // 0: every selected scenario
    std::string csvPath;  // empty: no CSV
    int threads = 0;      // 0: one per core
};

// Defines every option on `app`, writing into `options`; returns the positional MAZE argument.
CLI::Option* defineCompareOptions(CLI::App& app, CompareOptions& options);
