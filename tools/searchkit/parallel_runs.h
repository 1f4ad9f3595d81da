// Many independent jobs spread over threads, the way every batch of the tools runs: each
// thread takes the next job until none is left, and the calling thread reports progress.
#pragma once

#include <cstddef>
#include <functional>

// Runs work(worker, job) for every job from 0 to jobs - 1 on `workers` threads (worker from 0
// to workers - 1; a worker's jobs run one after another on its thread, so whatever the worker
// owns needs no lock). While they work, the calling thread calls progress(jobs finished) about
// five times a second, and once more at the end. When no more threads can be had, those
// started go on alone; when none can, the calling thread does every job as worker 0.
void runInParallel(int jobs, int workers, const std::function<void(int worker, int job)>& work,
                   const std::function<void(int)>& progress = nullptr);

// The threads a batch of `jobs` jobs runs on when `wanted` are asked for and each worker takes
// `bytesPerWorker` bytes of its own: at least 1, at most one per job, and no more than about
// 2 GB of workers' memory.
int workersFor(int wanted, int jobs, size_t bytesPerWorker);
