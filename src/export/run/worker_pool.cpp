#include "export/run/worker_pool.h"

#include <algorithm>
#include <cassert>
#include <system_error>

#include "platform/runtime/threads.h"

namespace tallowmere {

WorkerPool::WorkerPool(std::int32_t workers) {
    threads_.reserve(static_cast<std::size_t>(std::max(workers, 0)));
    for (std::int32_t i = 0; i < workers; ++i) {
        try {
            threads_.push_back(platform::StartWorkThread([this] { Work(); }));
        } catch (const std::system_error&) {
            break;  // the pool goes on with the workers it has, or with none on the calling thread
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Start(PoolTask& task) {
    if (threads_.empty()) {
        task.Run();
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        assert(task.done_);
        queue_.push_back(&task);
        task.done_ = false;
    }
    work_ready_.notify_one();
}

void WorkerPool::Wait(PoolTask& task) {
    if (threads_.empty()) return;
    std::unique_lock lock(mutex_);
    work_done_.wait(lock, [&] { return task.done_; });
}

// The calling thread sets the pace, with a host call for every cell and every line: on the
// 15-core machine the benchmarks ran on, three workers made texts faster than it took them, and
// more only took from it the caches and memory bandwidth it needs, and woke more often. Of the
// thread limit, one thread is the calling thread and one the file's writer (write-behind).
std::int32_t WorkerPool::WorkersFor(std::int64_t tasks) {
    constexpr std::int64_t kMostWorkers = 3;
    if (tasks <= 1) return 0;
    const std::int64_t workers = std::min({std::int64_t{platform::ThreadLimit()} - 2, tasks, kMostWorkers});
    return static_cast<std::int32_t>(std::max<std::int64_t>(workers, 0));
}

// Each worker takes the oldest task not yet taken, runs it outside the lock, and tells the
// waiting caller; the tasks under way when the pool stops are finished first.
void WorkerPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        PoolTask* task = queue_.front();
        queue_.pop_front();
        lock.unlock();
        task->Run();
        lock.lock();
        task->done_ = true;
        work_done_.notify_all();
    }
}

}  // namespace tallowmere
