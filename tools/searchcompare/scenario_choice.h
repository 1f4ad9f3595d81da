// The scenarios a --scen run searches: --bucket, then --limit, then --shard, for both moves.
#pragma once

#include <string>
#include <vector>

#include "tools/mapkit/scenarios.h"
#include "tools/searchcompare/compare_options.h"

std::vector<Scenario> chosenScenarios(const std::vector<Scenario>& all, const CompareOptions& o);

// Why --bucket chose nothing: the buckets the file has.
std::string noScenarioInBuckets(const std::vector<Scenario>& all, const CompareOptions& o);

// "scenarios FILE: N in the file, M chosen" and the choice made (buckets, limit, shard).
std::string choiceText(const CompareOptions& o, size_t inFile, size_t chosen);
