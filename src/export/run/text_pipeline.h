#pragma once

// Cell values turned into the lines of a file, the texts made on worker threads.
//
// A format's texts are most of an export's time and are pure work, while every host call (each
// cell's GetVal, each line's Write, the progress and the Cancel poll) must stay on the calling
// thread. So the calling thread reads the cells and hands their values over in batches; a worker
// writes a batch's texts (the number texts and the format's line ends); and the calling thread
// writes the lines of the batch handed over kLag batches before, or of every batch at the end of
// a block. The order of the host calls depends on the grid alone, never on the number of
// threads or on timing. With one thread the calling thread makes the texts too, when it writes
// the batch's lines, kPieceCells cells at a time, so that each piece's texts are still in the
// nearest cache as their lines are written; the host calls stay where they are.
//
// A failure while the cells are read (or the progress is told) leaves in the file every line
// whose cells were all read before it: the batches handed over are written, and so are the
// lines that the cells of the unfinished batch complete. A failing Write ends the writing where
// it failed.

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contract/host_contract.h"
#include "export/run/worker_pool.h"

namespace tallowmere {

// A block of cells handed to a format: its top-left cell in the grid and its size.
struct BlockPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A cell of a block in the walk's terms: its outer-loop step (the column or the row) and its
// place within that step (the row or the column).
struct WalkPosition {
    std::int32_t outer = 0;
    std::int32_t inner = 0;
};

// The texts of a run of cells in the walk's order, from the cell at `first` of the block at
// `place`: `text` holds them one after another, and ends[i] is where the i-th cell's text ends (a
// line end the format writes after a cell included), for each cell whose end the format's
// WriteLines reads: its WriteTexts sets those.
struct CellTexts {
    const char* text;
    std::span<char* const> ends;
    WalkPosition first;
    const BlockPlace& place;
};

// The part of a line that one run of texts began and a later one ends.
class LineCarry {
public:
    std::size_t Size() const noexcept { return text_.size(); }
    // The carried part followed by `rest`, the carry emptied for the next line; with nothing
    // carried, `rest` itself. The view lasts until the carry is next used.
    std::string_view Complete(std::string_view rest) {
        if (text_.empty()) return rest;
        joined_.assign(text_);
        joined_.append(rest);
        text_.clear();
        return joined_;
    }
    void Keep(std::string_view start) { text_.append(start); }

private:
    std::string text_;
    std::string joined_;
};

// What the pipeline asks of a format: the room one cell's text may take, the texts of a run of
// cells (pure, on any thread), and the lines that a run of texts completes, written into the
// run's file (on the calling thread, in the walk's order).
template <class F>
concept LineMaker = requires(const F& maker, F& writer, char* text, std::span<const double> values,
                             const WalkPosition& first, const BlockPlace& place, std::span<char*> ends,
                             typename F::Output& out, const CellTexts& texts) {
    requires std::same_as<decltype(F::kOuter), const OuterLoop>;
    requires std::same_as<decltype(F::kCellTextRoom), const std::size_t>;
    { maker.WriteTexts(text, values, first, place, ends) } -> std::same_as<char*>;
    requires noexcept(maker.WriteTexts(text, values, first, place, ends));
    writer.WriteLines(out, texts);
};

template <LineMaker F>
class TextPipeline {
public:
    // The workers worth starting for a walk of `cells` cells.
    static std::int32_t WorkersFor(std::int64_t cells) {
        constexpr auto kCells = static_cast<std::int64_t>(kBatchCells);
        return WorkerPool::WorkersFor((cells + kCells - 1) / kCells);
    }

    TextPipeline(F& format, typename F::Output& out, WorkerPool& workers)
        : format_(format), out_(out), workers_(workers) {
        batches_.reserve(kLag + 1);
        for (std::size_t i = 0; i <= kLag; ++i) batches_.push_back(std::make_unique<Batch>(format, place_));
    }
    // Waits for the batches a worker may still hold.
    ~TextPipeline() {
        if (!workers_.HasWorkers()) return;
        for (std::size_t b = taken_; b < started_; ++b) workers_.Wait(Slot(b));
    }
    TextPipeline(const TextPipeline&) = delete;
    TextPipeline& operator=(const TextPipeline&) = delete;

    // Starts the cells of a block of `place`'s size; the block before it must have ended.
    void StartBlock(const BlockPlace& place) {
        assert(taken_ == started_ && filling_ == nullptr);
        place_ = place;
        inner_count_ = F::kOuter == OuterLoop::Columns ? place.height : place.width;
        next_ = {0, 0};
    }

    // Whether the texts are made on other threads: without, the batches' memory stays this
    // thread's and its caches'.
    bool MadeElsewhere() const noexcept { return workers_.HasWorkers(); }

    // Room for the values of the next cells, in the walk's order: the rest of the batch that
    // takes them. Added tells how many were written there.
    std::span<double> Room() {
        if (filling_ == nullptr) BeginBatch();
        return {filling_->values.get() + filled_, kBatchCells - filled_};
    }
    void Added(std::size_t count) {
        assert(filling_ != nullptr && count <= kBatchCells - filled_);
        filled_ += count;
        next_ = Advanced(next_, count);
        if (filled_ == kBatchCells) HandOver();
    }

    // Writes the lines of every cell added since the block started.
    void EndBlock() {
        if (filling_ != nullptr) HandOver();
        while (taken_ < started_) TakeOldest();
    }

    // After a failure outside the writing: writes the lines whose cells were all added. After a
    // failing Write it writes nothing more.
    void WriteDueLines() noexcept {
        if (writing_failed_) return;
        try {
            EndBlock();
        } catch (...) {
            // The file ends with the last line it took; the run reports the first failure.
        }
    }

private:
    // Fixed, so that the order of the host calls does not depend on the machine.
    static constexpr std::size_t kBatchCells = 16384;
    static constexpr std::size_t kLag = 4;
    // The cells whose texts are made and written at a time without workers.
    static constexpr std::size_t kPieceCells = 1024;

    struct Batch final : PoolTask {
        Batch(const F& format, const BlockPlace& block)
            : maker(format),
              place(block),
              values(std::make_unique_for_overwrite<double[]>(kBatchCells)),
              text(std::make_unique_for_overwrite<char[]>(kBatchCells * F::kCellTextRoom)),
              ends(kBatchCells) {}

        void Run() noexcept override {
            maker.WriteTexts(text.get(), {values.get(), count}, first, place, {ends.data(), count});
        }

        const F& maker;
        const BlockPlace& place;  // the pipeline's, which changes only between blocks
        std::unique_ptr<double[]> values;
        std::unique_ptr<char[]> text;
        std::vector<char*> ends;
        std::size_t count = 0;
        WalkPosition first;
    };

    Batch& Slot(std::size_t b) { return *batches_[b % batches_.size()]; }

    void BeginBatch() {
        filling_ = &Slot(started_);
        filling_->first = next_;
        filled_ = 0;
    }

    void HandOver() {
        filling_->count = filled_;
        if (workers_.HasWorkers()) workers_.Start(*filling_);
        filling_ = nullptr;
        ++started_;
        if (started_ - taken_ > kLag) TakeOldest();
    }

    void TakeOldest() {
        Batch& batch = Slot(taken_);
        const bool made = workers_.HasWorkers();
        if (made) workers_.Wait(batch);
        ++taken_;
        try {
            if (made) {
                format_.WriteLines(out_,
                                   CellTexts{batch.text.get(), {batch.ends.data(), batch.count}, batch.first, place_});
            } else {
                MakeAndWriteInPieces(batch);
            }
        } catch (...) {
            writing_failed_ = true;
            throw;
        }
    }

    // The batch's texts and lines a piece at a time, each piece's texts where the first ones go.
    void MakeAndWriteInPieces(Batch& batch) {
        for (std::size_t from = 0; from < batch.count; from += kPieceCells) {
            const std::size_t count = std::min(kPieceCells, batch.count - from);
            const WalkPosition first = Advanced(batch.first, from);
            format_.WriteTexts(batch.text.get(), {batch.values.get() + from, count}, first, place_,
                               {batch.ends.data(), count});
            format_.WriteLines(out_, CellTexts{batch.text.get(), {batch.ends.data(), count}, first, place_});
        }
    }

    // The cell `count` cells after `from` in the walk's order, within the block.
    WalkPosition Advanced(const WalkPosition& from, std::size_t count) const {
        const std::int64_t at = std::int64_t{from.inner} + static_cast<std::int64_t>(count);
        return {from.outer + static_cast<std::int32_t>(at / inner_count_),
                static_cast<std::int32_t>(at % inner_count_)};
    }

    F& format_;
    typename F::Output& out_;
    WorkerPool& workers_;
    std::vector<std::unique_ptr<Batch>> batches_;  // kLag + 1 in rotation
    BlockPlace place_;
    std::int32_t inner_count_ = 0;
    WalkPosition next_;         // of the next cell to be added
    Batch* filling_ = nullptr;  // the batch that takes the next cell
    std::size_t filled_ = 0;    // cells in it
    std::size_t started_ = 0;   // batches handed over
    std::size_t taken_ = 0;     // batches whose lines have been written
    bool writing_failed_ = false;
};

}  // namespace tallowmere
