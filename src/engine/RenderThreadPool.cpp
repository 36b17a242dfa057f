/*
 * Runs a batch of numbered tasks on worker threads plus the caller. run() publishes the batch
 * under the mutex and bumps a generation counter; a worker that sees a new generation draws task
 * numbers from a shared atomic until they run out, then lowers the busy count that run() waits on.
 * Batches must not overlap, since one set of fields describes the current one.
 */
#include "engine/RenderThreadPool.h"

#include <chrono>

namespace engine {

namespace {

// Frames come every few milliseconds: a thread that has just finished looks for the next
// frame's work for a short while before it sleeps, so that waking it costs no system call.
constexpr auto kSpin = std::chrono::microseconds(200);

}  // namespace

RenderThreadPool::RenderThreadPool(int threads) {
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { workerLoop(i); });
}

RenderThreadPool::~RenderThreadPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // The workers' wait tests only the generation, so stop_ alone would not wake them.
        generation_.fetch_add(1);
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void RenderThreadPool::work(int worker) {
    // With 3 tasks and two threads, 0, 1 and 2 are dealt out once each; the later 3 and 4 only end
    // the loops.
    for (int task = next_.fetch_add(1); task < count_; task = next_.fetch_add(1)) fn_(context_, task, worker);
}

void RenderThreadPool::workerLoop(int worker) {
    uint64_t seen = 0;
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + kSpin;
        while (generation_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return generation_.load() != seen; });
            if (stop_) return;
            seen = generation_.load();
        }
        work(worker);
        if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // Without the mutex this notify could fall between run()'s check of busy_ and its
            // sleep, and be lost.
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_one();
        }
    }
}

void RenderThreadPool::run(int count, TaskFn fn, void* context) {
    if (count <= 0) return;
    if (workers_.empty()) {
        for (int task = 0; task < count; ++task) fn(context, task, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fn_ = fn;
        context_ = context;
        count_ = count;
        next_.store(0);
        // Workers that get no task count too, so none still reads these fields when the next run()
        // rewrites them.
        busy_.store(int(workers_.size()));
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    work(0);
    const auto until = std::chrono::steady_clock::now() + kSpin;
    while (busy_.load(std::memory_order_acquire) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return busy_.load() == 0; });
}

}  // namespace engine
