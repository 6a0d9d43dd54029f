#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Writes chunks on a thread of its own, in the order they are handed over, while the caller fills
// the next one. Chunks go round: the caller always holds one, and kChunksBehind more are spare or
// waiting or being written, so that memory stays fixed. The first failure stops the writing:
// chunks handed over after it are dropped unwritten, and every later call gives that failure.
// One thread calls the members; the writing function runs on the writer's thread, which takes
// none of the signals meant for the process: they stay the calling thread's.
class WriteBehind {
public:
    static constexpr std::size_t kChunksBehind = 2;
    // Writes `size` bytes of `data` and gives 0 or the errno of the failure; it must not throw.
    using WriteChunk = std::function<int(const char* data, std::size_t size)>;

    // Starts the thread, with kChunksBehind spare chunks of `chunk_size` bytes. Raises
    // std::system_error when no thread can be had.
    WriteBehind(std::size_t chunk_size, WriteChunk write);
    // Waits until everything handed over is written (or dropped after a failure), then ends the
    // thread.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Hands over the first `size` bytes of `chunk`, which must have the chunk size, and puts a
    // spare chunk into `chunk`, waiting while none is spare. Gives 0, or the failure met before;
    // then, and when `size` is 0, `chunk` stays as it is and nothing is handed over.
    int HandOver(std::unique_ptr<char[]>& chunk, std::size_t size);
    // Waits until every chunk handed over is written; gives 0 or the failure.
    int Drain();
    // Takes a failure that the caller met in a write of its own, while nothing was handed over,
    // as the writer's own.
    void Fail(int error);

private:
    struct Handed {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };

    void Run() noexcept;

    const WriteChunk write_;
    std::mutex mutex_;
    std::condition_variable handed_;    // a chunk is waiting, or the thread is to end
    std::condition_variable returned_;  // a chunk is spare again
    std::vector<Handed> waiting_;       // oldest first
    std::vector<std::unique_ptr<char[]>> spares_;
    int failure_ = 0;
    bool ending_ = false;
    std::thread thread_;  // last, so that it starts when everything else is there
};

}  // namespace platform
