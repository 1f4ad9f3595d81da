// A batch's figures per bucket and method, as fields, for searchcompare --by-bucket's lines under
// the summary and for anything that draws them (a plot of mean expansions and time per bucket, one
// line per method: searchcompare --plot, the comparison page's batch).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/mapkit/scenarios.h"

// One method over the chosen scenarios of one bucket.
struct BucketMeans {
    int bucket = 0;
    int scenarios = 0;              // chosen scenarios in the bucket
    int searched = 0;               // of those, the ones with both ends free
    int solved = 0;                 // searched ones whose goal the method reached
    double meanExpansions = 0;      // over the searched ones; 0 when none was
    double meanMicroseconds = 0;    // the searches' own times, over the searched ones
};

struct MethodBuckets {
    int method = 0;                   // index into the move set's method table
    std::string label;
    std::vector<BucketMeans> buckets;  // ascending bucket, only the buckets that have scenarios
};

// What one search of scenario i with `method` reported.
struct SearchFigures {
    bool searched = false;
    bool found = false;
    double expansions = 0;
    double microseconds = 0;
};

// The figures per bucket of each method of `methods` (in that order), over `scenarios`.
std::vector<MethodBuckets> bucketMeans(const std::vector<Scenario>& scenarios, const std::vector<int>& methods,
                                       const std::function<std::string(int method)>& label,
                                       const std::function<SearchFigures(size_t i, int method)>& figures);
