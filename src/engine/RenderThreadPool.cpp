#include "engine/RenderThreadPool.h"

namespace engine {

RenderThreadPool::RenderThreadPool(int threads) {
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { workerLoop(i); });
}

RenderThreadPool::~RenderThreadPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void RenderThreadPool::work(int worker) {
    for (int task = next_.fetch_add(1); task < count_; task = next_.fetch_add(1)) fn_(context_, task, worker);
}

void RenderThreadPool::workerLoop(int worker) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        work(worker);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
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
        busy_ = int(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    work(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
}

}  // namespace engine
