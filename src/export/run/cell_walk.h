#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "export/run/null_cells.h"
#include "export/run/output_files.h"
#include "export/run/progress.h"
#include "export/run/text_pipeline.h"
#include "platform/carto/layer.h"
#include "platform/com/class_table.h"
#include "platform/com/com_ptr.h"
#include "platform/geometry/pnt.h"
#include "platform/raster/pixel_block_cursor.h"
#include "platform/raster/raster.h"
#include "platform/raster/raster_props.h"

namespace tallowmere {

// The selected raster layer and the views of its raster that a run reads.
struct SelectedRaster {
    platform::ComPtr<platform::ILayer> layer;
    platform::ComPtr<platform::IRaster> raster;
    platform::ComPtr<platform::IRasterProps> props;       // the raster's properties
    platform::ComPtr<platform::IRasterProps> band_props;  // the first band's properties
};

// The layer's name and, for the formats that stamp their files, when the file was made.
struct StampTexts {
    std::string layer_name;  // each control character (below 32, and 127) a blank, so that no
                             // name breaks a line of the file in two
    std::string date_text;
    std::string time_text;
};

// A name as a field of a header line whose fields `separator` separates: each separator in it
// becomes a blank, so that readers find the line's fields where they are.
inline std::string NameAsField(std::string_view name, char separator) {
    std::string field(name);
    for (char& c : field) {
        if (c == separator) c = ' ';
    }
    return field;
}

// Thrown when the user presses Cancel in the progress dialog; the run ends without a report.
struct RunCancelled {};

// What the run and the walks ask of a format, in the order they ask it, besides the texts and
// lines of its cells (LineMaker): its header and what it reads for the header and the cells. The
// file itself, of the format's Output kind, is the run's. A member that the host may make fail
// raises ComError.
// clang-format 14 cannot lay out a requires-expression's body.
// clang-format off
template <class F>
concept Format = std::default_initializable<F> && LineMaker<F> && OutputFile<typename F::Output> &&
    requires(F format, SelectedRaster& grid, const StampTexts& stamp, bool subset, typename F::Output& out,
             const BlockPlace& place) {
        // Whether the run reads the date and time for the stamp.
        requires std::same_as<decltype(F::kStamped), const bool>;
        // Reads what the header needs, before the progress dialog is made and the file created.
        format.ReadHeader(grid, stamp, subset);
        // Into the file the run has just created.
        format.WriteHeader(out);
        // Reads what the cells need (the no-data value), after the header is written.
        format.StartCells(grid);
        // How the walk takes the cells' values, from StartCells on.
        { std::as_const(format).Nulls() } noexcept -> std::same_as<const NullCells&>;
        // Before each block's cells, while no texts are being made.
        format.StartBlock(place);
    };
// clang-format on

// Shows the warning for complex cells, taken from plane 0 of the first block read.
void WarnOfComplexCells(platform::IPixelBlock3& block);

// Reads the cells [from, to) of the outer step `outer` into `values`; `read` counts those read,
// after a failure too. The loop keeps nothing but the cell's place and the store in registers
// across the host's GetVal: the no-data comparison is chosen outside it.
template <OuterLoop kOuter, bool kCompares>
void ReadCells(platform::IPixelBlock3& cells, const NullCells& nulls, std::int32_t outer, std::int32_t from,
               std::int32_t to, double* values, std::int32_t& read) {
    std::int32_t inner = from;
    try {
        for (; inner < to; ++inner) {
            const platform::Variant cell =
                kOuter == OuterLoop::Columns ? cells.GetVal(0, outer, inner) : cells.GetVal(0, inner, outer);
            if constexpr (kCompares) {
                values[inner - from] = nulls.ComparedValueOf(cell);
            } else {
                values[inner - from] = cell.ToDouble();
            }
        }
    } catch (...) {
        read = inner - from;
        throw;
    }
    read = to - from;
}

// One outer-loop step: the progressor steps and shows `message`, the user may cancel, then the
// cells of that column or row go to the pipeline in the walk's order.
template <Format F>
void WalkOuterStep(TextPipeline<F>& pipeline, const NullCells& nulls, platform::IPixelBlock3& cells,
                   const BlockPlace& place, std::int32_t outer, RunProgress& progress, const std::string& message) {
    constexpr OuterLoop kOuter = F::kOuter;
    progress.progressor->Step();
    progress.progressor->PutMessage(message);
    if (!progress.tracker->Continue()) throw RunCancelled{};
    const std::int32_t count = kOuter == OuterLoop::Columns ? place.height : place.width;
    // With workers, the values are gathered in a piece of the stack and copied into the batch a
    // piece at a time: a worker read the batch's memory last, and a store to each of its lines
    // would wait for the line to come back, where one copy moves whole lines. Without, they go
    // straight into the batch, which only this thread touches. The cells read before a failure
    // are handed over all the same.
    constexpr std::int32_t kPieceCells = 256;
    double piece[kPieceCells];
    const bool through_piece = pipeline.MadeElsewhere();
    for (std::int32_t inner = 0; inner < count;) {
        const std::span<double> room = pipeline.Room();
        const std::int32_t start = inner;
        const std::size_t most = through_piece ? static_cast<std::size_t>(kPieceCells) : room.size();
        const auto size =
            static_cast<std::int32_t>(std::min({room.size(), most, static_cast<std::size_t>(count - inner)}));
        double* const values = through_piece ? piece : room.data();
        std::int32_t read = 0;
        auto hand_over = [&] {
            if (through_piece) std::memcpy(room.data(), piece, static_cast<std::size_t>(read) * sizeof(double));
            pipeline.Added(static_cast<std::size_t>(read));
        };
        try {
            if (nulls.ComparesCells()) [[unlikely]] {
                ReadCells<kOuter, true>(cells, nulls, outer, start, start + size, values, read);
            } else {
                ReadCells<kOuter, false>(cells, nulls, outer, start, start + size, values, read);
            }
        } catch (...) {
            hand_over();
            throw;
        }
        hand_over();
        inner += size;
    }
}

// The cells of a walk through `pipeline`; after a failure, other than a cancel, the lines due.
template <Format F, class Walk>
void WalkThroughPipeline(F& format, typename F::Output& out, std::int64_t cells, Walk walk) {
    WorkerPool workers(TextPipeline<F>::WorkersFor(cells));
    TextPipeline<F> pipeline(format, out, workers);
    try {
        walk(pipeline);
    } catch (const RunCancelled&) {
        throw;
    } catch (...) {
        pipeline.WriteDueLines();
        throw;
    }
}

template <OuterLoop kOuter>
std::int32_t OuterCount(const BlockPlace& place) {
    return kOuter == OuterLoop::Columns ? place.width : place.height;
}

// The whole grid through a pixel-block cursor, in blocks of kWholeGridBlockSpan columns by the
// full height (columns outer) or the full width by as many rows (rows outer), handed over in grid
// order.
template <Format F>
void WalkWholeGrid(F& format, typename F::Output& out, SelectedRaster& grid, RunProgress& progress) {
    constexpr OuterLoop kOuter = F::kOuter;
    constexpr std::int32_t kBlockSpan = kWholeGridBlockSpan;
    platform::ComPtr<platform::IPixelBlockCursor> cursor =
        platform::CreateInstance<platform::IPixelBlockCursor>(platform::PixelBlockCursor::clsid);
    cursor->InitByRaster(grid.raster.Get());
    BlockPlace place;
    std::int64_t span_to_cover = 0;
    if constexpr (kOuter == OuterLoop::Columns) {
        place.width = kBlockSpan;
        place.height = grid.props->Height();
        span_to_cover = grid.props->Width();
    } else {
        place.width = grid.props->Width();
        place.height = kBlockSpan;
        span_to_cover = grid.props->Height();
    }
    cursor->UpdateBlockSize(place.width, place.height);
    platform::ComPtr<platform::IPixelBlock> block = cursor->NextBlock(place.left, place.top, place.width, place.height);
    WarnOfComplexCells(*block.As<platform::IPixelBlock3>());
    const auto total = static_cast<std::int32_t>((span_to_cover + kBlockSpan - 1) / kBlockSpan);

    std::int16_t counter = 0;
    WalkThroughPipeline(format, out, std::int64_t{grid.props->Width()} * grid.props->Height(),
                        [&](TextPipeline<F>& pipeline) {
                            while (block) {
                                if (counter == INT16_MAX) throw platform::ComError(platform::kOverflow);
                                ++counter;
                                format.StartBlock(place);
                                pipeline.StartBlock(place);
                                progress.progressor->PutMinRange(0);
                                progress.progressor->PutMaxRange(OuterCount<kOuter>(place) - 1);
                                progress.progressor->PutStepValue(1);
                                const std::string message = BlockMessage(counter, total);
                                platform::ComPtr<platform::IPixelBlock3> cells = block.As<platform::IPixelBlock3>();
                                for (std::int32_t outer = 0; outer < OuterCount<kOuter>(place); ++outer) {
                                    WalkOuterStep(pipeline, format.Nulls(), *cells, place, outer, progress, message);
                                }
                                pipeline.EndBlock();
                                // Let go of this block first, so that no more than one block is ever held.
                                cells = nullptr;
                                block = nullptr;
                                block = cursor->NextBlock(place.left, place.top, place.width, place.height);
                            }
                        });
}

// A subset's window, read whole as one pixel block of the narrowed raster's size.
template <Format F>
void WalkWindow(F& format, typename F::Output& out, SelectedRaster& grid, RunProgress& progress,
                const std::string& message) {
    constexpr OuterLoop kOuter = F::kOuter;
    BlockPlace place;
    place.width = grid.props->Width();
    place.height = grid.props->Height();
    platform::ComPtr<platform::IPnt> size = platform::CreateInstance<platform::IPnt>(platform::DblPnt::clsid);
    size->SetCoords(place.width, place.height);
    platform::ComPtr<platform::IPixelBlock> block = grid.raster->CreatePixelBlock(size.Get());
    platform::ComPtr<platform::IPnt> top_left = platform::CreateInstance<platform::IPnt>(platform::DblPnt::clsid);
    top_left->SetCoords(0.0, 0.0);
    grid.raster->Read(top_left.Get(), block.Get());
    platform::ComPtr<platform::IPixelBlock3> cells = block.As<platform::IPixelBlock3>();
    WarnOfComplexCells(*cells);

    progress.progressor->PutMinRange(0);
    progress.progressor->PutStepValue(1);
    progress.progressor->PutMaxRange(OuterCount<kOuter>(place) - 1);
    format.StartBlock(place);
    WalkThroughPipeline(format, out, std::int64_t{place.width} * place.height, [&](TextPipeline<F>& pipeline) {
        pipeline.StartBlock(place);
        for (std::int32_t outer = 0; outer < OuterCount<kOuter>(place); ++outer) {
            WalkOuterStep(pipeline, format.Nulls(), *cells, place, outer, progress, message);
        }
        pipeline.EndBlock();
    });
}

}  // namespace tallowmere
