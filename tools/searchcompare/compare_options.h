// searchcompare's command line: the options as fields, and their definitions for CLI11.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

// A tile named on the command line.
struct TileChoice {
    bool given = false;
    int number = 0;  // tile number; a negative one counts from the end of the board
};

struct CompareOptions {
    std::string mazePath;
    double tileSize = 0.5;
    TileChoice start;  // default: the first free tile
    TileChoice goal;   // default: the last free tile
    int stepsPerFrame = 2;
    std::string picturePath;    // --picture: the four finished searches as a PNG
    std::string animationPath;  // --animation: the four searches growing, as a GIF
    int every = 0;              // --every: displayed frames per GIF frame; 0 chooses
    int panelPixels = 480;      // --panel-pixels: longer side of a panel's board at most
};

// Defines every option on `app`, writing into `options`; returns the positional MAZE argument.
CLI::Option* defineCompareOptions(CLI::App& app, CompareOptions& options);
