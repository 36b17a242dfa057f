#pragma once
// A small fixed pool of threads for the software renderer. run() hands out the tasks
// 0..count-1 to the pool's threads and the calling thread and returns when all are done.
// The threads are started once and wait between frames; running tasks allocates nothing.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class RenderThreadPool {
public:
    // A task: fn(context, task, worker), worker in 0..threads()-1 (0 is the calling thread).
    using TaskFn = void (*)(void* context, int task, int worker);

    // `threads` counts the calling thread: 1 starts no thread.
    explicit RenderThreadPool(int threads);
    ~RenderThreadPool();
    RenderThreadPool(const RenderThreadPool&) = delete;
    RenderThreadPool& operator=(const RenderThreadPool&) = delete;

    int threads() const { return int(workers_.size()) + 1; }
    void run(int count, TaskFn fn, void* context);

private:
    void workerLoop(int worker);
    void work(int worker);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::atomic<uint64_t> generation_{0};
    std::atomic<int> busy_{0};
    bool stop_ = false;
    TaskFn fn_ = nullptr;
    void* context_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
};

}  // namespace engine
