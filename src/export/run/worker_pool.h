#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tallowmere {

// A piece of work that a worker does whole; it must not throw.
class PoolTask {
public:
    virtual void Run() noexcept = 0;

protected:
    virtual ~PoolTask() = default;

private:
    friend class WorkerPool;
    bool done_ = true;  // guarded by the pool's mutex
};

// Worker threads that run tasks in the order they are started. With no workers, Start runs the
// task at once on the calling thread.
class WorkerPool {
public:
    explicit WorkerPool(std::int32_t workers);
    // Waits for the tasks under way, then ends the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // `task` must outlive its run and not be under way.
    void Start(PoolTask& task);
    // Returns once `task` has run.
    void Wait(PoolTask& task);

    // The workers for a run of `tasks` tasks under the process's thread limit, which counts the
    // calling thread and the file's writer: none for a single task, none for a limit of one or
    // two threads, and never more than three.
    static std::int32_t WorkersFor(std::int64_t tasks);

    // Whether it has worker threads; without, every task runs on the calling thread.
    bool HasWorkers() const noexcept { return !threads_.empty(); }

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable work_done_;
    std::deque<PoolTask*> queue_;  // started, not yet taken by a worker, oldest first
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tallowmere
