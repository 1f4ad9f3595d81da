#include "tools/searchcompare/bucket_means.h"

#include <algorithm>
#include <cstdio>
#include <map>

std::vector<MethodBuckets> bucketMeans(const std::vector<Scenario>& scenarios, const std::vector<int>& methods,
                                       const std::function<std::string(int)>& label,
                                       const std::function<SearchFigures(size_t, int)>& figures) {
    std::vector<MethodBuckets> all;
    for (int k : methods) {
        std::map<int, BucketMeans> byBucket;
        for (size_t i = 0; i < scenarios.size(); ++i) {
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

void printBucketMeans(const std::vector<MethodBuckets>& means) {
    int width = 12;
    for (const MethodBuckets& m : means) width = std::max(width, static_cast<int>(m.label.size()));
    std::printf("\nper bucket: scenarios, solved of searched, mean expansions and mean search time over the "
                "searched ones\n");
    std::printf("%6s  %-*s %9s %11s %15s %14s\n", "bucket", width, "method", "scenarios", "solved",
                "mean expansions", "mean time (us)");
    // Bucket after bucket, the methods in their order within each.
    std::map<int, std::vector<std::pair<const MethodBuckets*, const BucketMeans*>>> rows;
    for (const MethodBuckets& m : means) {
        for (const BucketMeans& b : m.buckets) rows[b.bucket].push_back({&m, &b});
    }
    for (const auto& entry : rows) {
        for (const auto& row : entry.second) {
            const BucketMeans& b = *row.second;
            const std::string solved = std::to_string(b.solved) + "/" + std::to_string(b.searched);
            if (b.searched == 0) {
                std::printf("%6d  %-*s %9d %11s %15s %14s\n", b.bucket, width, row.first->label.c_str(), b.scenarios,
                            solved.c_str(), "-", "-");
            } else {
                std::printf("%6d  %-*s %9d %11s %15.1f %14.3f\n", b.bucket, width, row.first->label.c_str(),
                            b.scenarios, solved.c_str(), b.meanExpansions, b.meanMicroseconds);
            }
        }
    }
}
