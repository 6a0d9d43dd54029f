// The write-behind writer stops at its first failure: a chunk queued behind a failed one is never
// written.
#include "platform/runtime/write_behind.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using platform::WriteBehind;

constexpr std::size_t kChunkSize = 8;

std::unique_ptr<char[]> ChunkOf(const std::string& text) {
    // The array starts zeroed, and the text must fit in kChunkSize bytes, as memcpy checks
    // nothing.
    auto chunk = std::make_unique<char[]>(kChunkSize);
    std::memcpy(chunk.get(), text.data(), text.size());
    return chunk;
}

TEST(WriteBehind, WritesNothingQueuedBehindAFirstWriteThatWaitsAndFails) {
    std::promise<void> first_may_fail;
    std::shared_future<void> released = first_may_fail.get_future().share();
    std::mutex mutex;
    std::vector<std::string> written;
    {
        WriteBehind writer(kChunkSize, [&](const char* data, std::size_t size) {
            {
                const std::lock_guard lock(mutex);
                written.emplace_back(data, size);
                // Any later write is recorded and succeeds, so a wrongly written "second" would
                // show in the list at the end.
                if (written.size() > 1) return 0;
            }
            // Holds the first write open, outside the lock, until "second" has been handed over;
            // otherwise that call might already return the error.
            released.wait();
            return EIO;
        });
        std::unique_ptr<char[]> chunk = ChunkOf("first");
        ASSERT_EQ(writer.HandOver(chunk, 5), 0);
        chunk = ChunkOf("second");
        ASSERT_EQ(writer.HandOver(chunk, 6), 0);  // queued while the first waits

        first_may_fail.set_value();
        EXPECT_EQ(writer.Drain(), EIO);
        chunk = ChunkOf("third");
        EXPECT_EQ(writer.HandOver(chunk, 5), EIO);
    }
    // Compared after the writer's scope, so a write made as late as its destruction would be seen
    // too.
    EXPECT_EQ(written, std::vector<std::string>{"first"});
}

}  // namespace
