/*
 * Groups per-scenario search figures by bucket and averages them, one method at a time. For each
 * method it asks the figures callback about every scenario, counts every scenario in its bucket,
 * and sums expansions and time only over searched ones. It then divides each bucket's sums once.
 */
#include "tools/searchcompare/bucket_means.h"

#include <algorithm>
#include <map>

std::vector<MethodBuckets> bucketMeans(const std::vector<Scenario>& scenarios, const std::vector<int>& methods,
                                       const std::function<std::string(int)>& label,
                                       const std::function<SearchFigures(size_t, int)>& figures) {
    std::vector<MethodBuckets> all;
    for (int k : methods) {
        std::map<int, BucketMeans> byBucket;
        for (size_t i = 0; i < scenarios.size(); ++i) {
            // std::map keeps buckets in ascending order, and a bucket only appears if a scenario
            // has it.
            BucketMeans& b = byBucket[scenarios[i].bucket];
            b.bucket = scenarios[i].bucket;
            ++b.scenarios;
            const SearchFigures f = figures(i, k);
            if (!f.searched) continue;
            ++b.searched;
            b.solved += f.found ? 1 : 0;
            b.meanExpansions += f.expansions;  // sums until divided below
            b.meanMicroseconds += f.microseconds;
        }
        MethodBuckets m;
        m.method = k;
        m.label = label(k);
        for (auto& entry : byBucket) {
            BucketMeans b = entry.second;
            // A bucket with nothing searched keeps means of 0 instead of dividing by zero.
            if (b.searched > 0) {
                b.meanExpansions /= b.searched;
                b.meanMicroseconds /= b.searched;
            }
            m.buckets.push_back(b);
        }
        all.push_back(m);
    }
    return all;
}
