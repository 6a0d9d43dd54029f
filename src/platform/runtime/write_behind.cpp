#include "platform/runtime/write_behind.h"

#include "platform/runtime/threads.h"

#include <cassert>
#include <system_error>
#include <utility>

namespace platform {

WriteBehind::WriteBehind(std::size_t chunk_size, WriteChunk write) : write_(std::move(write)) {
    assert(write_);
    // Both lists hold every chunk behind at most, so that nothing is allocated once writing runs.
    waiting_.reserve(kChunksBehind);
    spares_.reserve(kChunksBehind);
    for (std::size_t i = 0; i < kChunksBehind; ++i) {
        spares_.push_back(std::make_unique_for_overwrite<char[]>(chunk_size));
    }
    thread_ = StartWorkThread([this] { Run(); });
}

WriteBehind::~WriteBehind() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    handed_.notify_one();
    thread_.join();
}

int WriteBehind::HandOver(std::unique_ptr<char[]>& chunk, std::size_t size) {
    std::unique_lock lock(mutex_);
    if (size == 0 || failure_ != 0) return failure_;
    // A chunk comes back spare after it is written or dropped, and a failure is known by then.
    returned_.wait(lock, [this] { return !spares_.empty(); });
    if (failure_ != 0) return failure_;
    waiting_.push_back({std::move(chunk), size});
    chunk = std::move(spares_.back());
    spares_.pop_back();
    lock.unlock();
    handed_.notify_one();
    return 0;
}

int WriteBehind::Drain() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return spares_.size() == kChunksBehind; });
    return failure_;
}

void WriteBehind::Fail(int error) {
    assert(error != 0);
    const std::lock_guard lock(mutex_);
    assert(spares_.size() == kChunksBehind);
    if (failure_ == 0) failure_ = error;
}

void WriteBehind::Run() noexcept {
    std::unique_lock lock(mutex_);
    for (;;) {
        handed_.wait(lock, [this] { return !waiting_.empty() || ending_; });
        if (waiting_.empty()) return;  // ending, and everything handed over is done
        Handed chunk = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        if (failure_ == 0) {
            // The chunk is the writer's alone now: the caller holds another one.
            lock.unlock();
            const int error = write_(chunk.bytes.get(), chunk.size);
            lock.lock();
            if (failure_ == 0) failure_ = error;
        }
        spares_.push_back(std::move(chunk.bytes));
        returned_.notify_one();
    }
}

}  // namespace platform
