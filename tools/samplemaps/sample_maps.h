// Maps and scenario files in the shape of the grid-map benchmarks, made from a seed, for tests,
// benchmarks and examples (the project ships no real benchmark files):
// - Open: a game-like outdoor map, open ground with woods, lakes and buildings scattered over it;
// - Rooms: square rooms with walls one cell thick and a few doors in each wall;
// - Maze: a maze with corridors two cells wide;
// - Lakes: open ground around a few lakes with ragged shores, the map's rim water too.
// The same kind, size and seed give the same map on every machine.
#pragma once

#include <string>
#include <vector>

#include "tools/mapkit/grid_map.h"
#include "tools/mapkit/scenarios.h"

enum class SampleKind { Open, Rooms, Maze, Lakes };

GridMap sampleMap(SampleKind kind, int width, int height, unsigned seed);

// About `count` scenarios between passable cells that reach each other, in buckets of at most
// ten by length (bucket b holds lengths from 4b to 4b + 4), sorted by bucket; each with its
// optimal length under the benchmark's rules. Fewer when the map has too few long ways.
std::vector<Scenario> sampleScenarios(const GridMap& map, const std::string& mapFile, int count, unsigned seed);

// The files' text: the octile map form, and a "version 1" scenario file with lengths printed
// with 8 decimals.
std::string octileMapText(const GridMap& map);
std::string scenarioFileText(const std::vector<Scenario>& scenarios);
