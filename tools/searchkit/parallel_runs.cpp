/*
 * Spreads jobs over threads through a shared atomic job counter. Each worker takes the next job
 * number until it passes `jobs`, and counts what it finishes. On leaving, it lowers `running`
 * under the mutex and signals. The calling thread waits on that signal with a 200 ms timeout,
 * reports progress at each timeout, then joins the threads and reports once more.
 */
#include "tools/searchkit/parallel_runs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void runInParallel(int jobs, int workers, const std::function<void(int, int)>& work,
                   const std::function<void(int)>& progress) {
    if (jobs <= 0) return;
    std::atomic<int> next{0}, done{0};
    std::mutex mutex;
    std::condition_variable ended;
    // Starts at the number asked for; threads that cannot start are taken off below, so the wait
    // ends once every started worker has left.
    int running = workers;
    auto worker = [&](int w) {
        // next++ is atomic, so each job index goes to exactly one worker; a worker stops at the
        // first index past the last job.
        for (int i = next++; i < jobs; i = next++) {
            work(w, i);
            ++done;
        }
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        ended.notify_one();
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        try {
            threads.emplace_back(worker, w);
        } catch (const std::system_error&) {  // no more threads to be had: go on with those made
            std::lock_guard<std::mutex> lock(mutex);
            // w threads exist and the other workers - w never will, so only the started ones are
            // waited for.
            running -= workers - w;
            break;
        }
    }
    if (threads.empty()) {
        // With no thread started, running is 0 or less here (workers of 0 or less start none), so
        // it is set to 1 for the calling thread's own worker(0) to bring back to 0.
        running = 1;
        worker(0);
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!ended.wait_for(lock, std::chrono::milliseconds(200), [&] { return running == 0; })) {
            if (progress) progress(done);
        }
    }
    for (std::thread& t : threads) t.join();
    if (progress) progress(done);
}

int workersFor(int wanted, int jobs, size_t bytesPerWorker) {
    // Workers that fit in 2^31 bytes, at least 1: 512 MiB each gives 4. A size of 0 counts as 1
    // byte.
    const size_t affordable = std::max<size_t>(1, (size_t(1) << 31) / std::max<size_t>(bytesPerWorker, 1));
    return static_cast<int>(std::max<size_t>(
        1, std::min({static_cast<size_t>(std::max(wanted, 1)), static_cast<size_t>(std::max(jobs, 1)), affordable})));
}
