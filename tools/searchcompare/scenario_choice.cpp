/*
 * Chooses which scenarios of a file a --scen run searches, and words the messages about that
 * choice. chosenScenarios makes one pass in file order, filtering by bucket range and counting the
 * limit, then keeps one shard by id. noScenarioInBuckets explains an empty bucket choice with the
 * range the file does cover. choiceText states the counts and the options that shaped them.
 */
#include "tools/searchcompare/scenario_choice.h"

#include <algorithm>

std::vector<Scenario> chosenScenarios(const std::vector<Scenario>& all, const CompareOptions& o) {
    std::vector<Scenario> chosen;
    for (const Scenario& s : all) {
        // The limit counts kept scenarios and is tested before the bucket filter. With --limit 10
        // and bucket 3, the first ten scenarios in bucket 3 are kept, not ten file lines. The
        // shard is taken afterwards, so it may hold fewer than the limit.
        if (o.limit > 0 && static_cast<int>(chosen.size()) == o.limit) break;
        if (o.bucketGiven && (s.bucket < o.bucketLow || s.bucket > o.bucketHigh)) continue;
        chosen.push_back(s);
    }
    if (o.shards > 0) {
        std::vector<Scenario> part;
        for (const Scenario& s : chosen) {
            // shard is counted from 1: with shard 2 of 3, ids where id % 3 == 1 are kept (1, 4, 7,
            // ...).
            if (s.id % o.shards == o.shard - 1) part.push_back(s);
        }
        chosen.swap(part);
    }
    return chosen;
}

std::string noScenarioInBuckets(const std::vector<Scenario>& all, const CompareOptions& o) {
    const std::string asked = o.bucketLow == o.bucketHigh
                                  ? "bucket " + std::to_string(o.bucketLow)
                                  : "buckets " + std::to_string(o.bucketLow) + " to " + std::to_string(o.bucketHigh);
    if (all.empty()) return "--bucket: " + o.scenarioPath + " has no scenarios";
    // The buckets the file does have are reported as one range, e.g. "buckets 0 to 12", even if
    // some in between are empty.
    int low = all.front().bucket, high = low;
    for (const Scenario& s : all) low = std::min(low, s.bucket), high = std::max(high, s.bucket);
    return "--bucket: no scenario of " + o.scenarioPath + " is in " + asked + "; its scenarios are in " +
           (low == high ? "bucket " + std::to_string(low)
                        : "buckets " + std::to_string(low) + " to " + std::to_string(high));
}

std::string choiceText(const CompareOptions& o, size_t inFile, size_t chosen) {
    std::string text = "scenarios " + o.scenarioPath + ": " + std::to_string(inFile) + " in the file, " +
                       std::to_string(chosen) + " chosen";
    if (o.bucketGiven) text += ", buckets " + std::to_string(o.bucketLow) + " to " + std::to_string(o.bucketHigh);
    if (o.limit > 0) text += ", at most " + std::to_string(o.limit);
    if (o.shards > 0) text += ", shard " + std::to_string(o.shard) + " of " + std::to_string(o.shards);
    return text;
}
