// The lines around the first boundary between two batches of texts, spelled out for each format:
// the cell that ends the first batch holds -1, the one that starts the second 0, and the grid is
// cut so that the boundary falls where a line is carried over from one batch into the next.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/gxf/gxf_format.h"
#include "export/run/text_pipeline.h"
#include "tests/support/export_session.h"
#include "tests/support/thread_limit_override.h"

namespace exports_test {
namespace {

// The cells of one batch, as the pipeline's worker count shows it: a walk of one batch needs no
// worker, a walk of one cell more does (under a thread limit that leaves room for workers).
std::int32_t BatchCells() {
    const support::ThreadLimitOverride limit(8);
    std::int64_t one_batch = 1;
    std::int64_t more = std::int64_t{1} << 30;
    while (more - one_batch > 1) {
        const std::int64_t middle = one_batch + (more - one_batch) / 2;
        (tallowmere::TextPipeline<tallowmere::GxfFormat>::WorkersFor(middle) == 0 ? one_batch : more) = middle;
    }
    return static_cast<std::int32_t>(one_batch);
}

struct BoundaryCase {
    ExportChoice choice;
    // The grid's columns and rows for a batch of `batch` cells.
    std::function<std::pair<std::int32_t, std::int32_t>(std::int32_t batch)> size;
    // A cell's place in the format's walk, from its column and row.
    std::function<std::int32_t(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows)> walk;
    std::string around;  // the end of a line, then whole lines of the file: the boundary among them
};

const BoundaryCase kCases[] = {
    // Two columns of batch - 2 nodes: the second column's first line holds the last two cells of
    // the first batch and the first three of the second.
    {kZmapGrid,
     [](std::int32_t batch) {
         return std::pair{2, batch - 2};
     },
     [](std::int32_t column, std::int32_t row, std::int32_t, std::int32_t rows) { return column * rows + row; },
     " -3.0000000E+00\n"
     " -2.0000000E+00 -1.0000000E+00 0.00000000E+00 1.00000000E+00 2.00000000E+00\n"
     " 3.00000000E+00 4.00000000E+00 5.00000000E+00 6.00000000E+00 7.00000000E+00\n"},
    // One column of batch + 2 cells of 1 from (0, -1): the boundary lies between the points at
    // northings 1.5 and 0.5.
    {kZmapXyz,
     [](std::int32_t batch) {
         return std::pair{1, batch + 2};
     },
     [](std::int32_t, std::int32_t row, std::int32_t, std::int32_t) { return row; },
     "5.00000000E-01 2.50000000E+00 -2.0000000E+00\n"
     "5.00000000E-01 1.50000000E+00 -1.0000000E+00\n"
     "5.00000000E-01 5.00000000E-01 0.00000000E+00\n"
     "5.00000000E-01 -5.0000000E-01 1.00000000E+00\n"},
    // Two rows of batch - 2 points: the second row's first line holds the last two cells of the
    // first batch and the first of the second.
    {kGxf,
     [](std::int32_t batch) {
         return std::pair{batch - 2, 2};
     },
     [](std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t) { return row * columns + column; },
     "-3 \r\n"
     "-2 -1 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 \r\n"
     "24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 \r\n"},
};

TEST(BatchBoundaryTest, TheLinesAroundTheFirstBoundaryInEachFormat) {
    const std::int32_t batch = BatchCells();
    ASSERT_GT(batch, 64) << "the cases need batches of some length";
    for (const BoundaryCase& c : kCases) {
        SCOPED_TRACE(c.choice.name);
        const auto [columns, rows] = c.size(batch);
        std::vector<double> values;  // row-major from the top row: each cell's place in the walk less a batch
        for (std::int32_t row = 0; row < rows; ++row) {
            for (std::int32_t column = 0; column < columns; ++column) {
                values.push_back(c.walk(column, row, columns, rows) - batch);
            }
        }
        const support::ThreadLimitOverride limit(8);
        ExportSession session;
        session.SelectGrid(GridOf(columns, rows, 0, -1, 1, 1), values);
        const std::optional<std::string> file = session.ConvertTo(c.choice, "boundary.txt");
        ASSERT_TRUE(file);
        EXPECT_NE(file->find(c.around), std::string::npos);
    }
}

}  // namespace
}  // namespace exports_test
