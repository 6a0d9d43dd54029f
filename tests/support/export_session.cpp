/*
 * Runs the export dialog on a headless host as a scripted user would, and works out what tests
 * compare the result with. ConvertTo queues the answer to the save dialog, Convert queues the
 * clicks and shows the dialog, and the file is read once the modal call has returned. FileLeftBy
 * predicts the file of a failed run from the recorded host calls of a good one. The other
 * functions make test input, word error reports and inspect rasters and references.
 */
#include "tests/support/export_session.h"

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "dialog/frm_tallowmere.h"
#include "platform/geometry/envelope.h"
#include "platform/raster/raster_band.h"
#include "platform/raster/raster_props.h"

namespace exports_test {
namespace {

// The call at `before` is not counted itself, so the index of a failing call counts only those
// ahead of it. `before` must not exceed the size of the list.
std::size_t CountOf(const std::vector<std::string>& calls, std::size_t before, std::string_view name) {
    return static_cast<std::size_t>(
        std::count(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before), name));
}

bool Made(const std::vector<std::string>& calls, std::size_t before, std::string_view name) {
    return CountOf(calls, before, name) > 0;
}

}  // namespace

platform::ComPtr<platform::IRaster> ExportSession::SelectGrid(const headless::MemoryGrid& grid,
                                                              const std::vector<double>& values,
                                                              const std::string& layer_name) {
    const std::size_t index =
        host_.SelectRasterLayer(layer_name, headless::MemoryRasterSource::FromValues(grid, values));
    return host_.Map().Layers().at(index).As<platform::IRasterLayer>()->Raster();
}

void ExportSession::Convert(const ExportChoice& choice, const ExtentBoxes& boxes) {
    // The callback runs inside ShowModal and captures the arguments by reference, so it must be
    // queued first and used up before Convert returns. Its checks are EXPECT, not ASSERT, so that
    // a failed one still goes on to the Cancel click.
    User().WhenShown([&](headless::ShownForm& shown) {
        auto& dialog = shown.FormAs<tallowmere::frmTallowmere>();
        EXPECT_TRUE(shown.Choose(dialog.optExportType(choice.subset ? 2 : 1)));
        EXPECT_TRUE(shown.Type(*dialog.comboDataType, choice.format));
        if (choice.subset) {
            EXPECT_TRUE(shown.Type(*dialog.txtXmin, boxes[0]));
            EXPECT_TRUE(shown.Type(*dialog.txtXmax, boxes[1]));
            EXPECT_TRUE(shown.Type(*dialog.txtYmin, boxes[2]));
            EXPECT_TRUE(shown.Type(*dialog.txtYmax, boxes[3]));
        }
        EXPECT_TRUE(shown.Click(*dialog.cmdConvert));
        EXPECT_TRUE(shown.Click(*dialog.cmdCancel));
    });
    tallowmere::frmTallowmere& dialog = tallowmere::frmTallowmere::Instance();
    dialog.init(handed_ ? handed_ : platform::ComPtr<platform::IApplication>(host_.App()));
    const std::size_t showing = Shown().Showings().size();
    dialog.ShowModal();
    ASSERT_EQ(Shown().Showings().size(), showing + 1);
    EXPECT_FALSE(Shown().Showings().back().unscripted) << "the dialog was left shown after " << choice.name;
    EXPECT_FALSE(dialog.Application()) << "Cancel releases the application";
    EXPECT_FALSE(dialog.Document()) << "Cancel releases the document";
}

std::optional<std::string> ExportSession::ConvertTo(const ExportChoice& choice, const std::string& file_name,
                                                    const ExtentBoxes& boxes) {
    const std::string path = PathOf(file_name);
    // The answer must be waiting before Convert, because the save dialog comes up inside it.
    // ReadFile takes whatever is at the path, so a name used by an earlier run could give that
    // run's bytes.
    User().ChooseFile(path);
    Convert(choice, boxes);
    return support::ReadFile(path);
}

std::vector<std::string> ExportSession::MessageTexts() const {
    std::vector<std::string> texts;
    for (const headless::MessageBoxRecord& box : Shown().MessageBoxes()) texts.push_back(box.text);
    return texts;
}

// Keeping each '\n' lets FileLeftBy join lines back byte for byte: "ab\n\nc\n" gives "ab\n", "\n"
// and "c\n". An empty file gives no lines.
std::vector<std::string> LinesOf(std::string_view file) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < file.size();) {
        const std::size_t end = file.find('\n', start);
        lines.emplace_back(file.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

// What the file of a run must hold when its host call `failing` (counted from 0) fails, given the
// calls and the file of the run that did not fail. The file exists once it has been created (a
// ZMAP text stream by its file-system object; the GXF runtime file right after the progress
// dialog is shown) and holds every line that was due: the header, then each line whose cells were
// all read before the failure. Lines are written some cells after they are due, and the lines
// due are written after a failure; a failing ZMAP Write ends the file with the lines before it.
std::optional<std::string> FileLeftBy(const ExportChoice& choice, const std::vector<std::string>& calls,
                                      std::size_t failing, const std::string& whole) {
    const bool zmap = std::string_view(choice.format) != "GXF ASCII";
    const bool points = std::string_view(choice.format) == "ZMAP XYZ";
    // When the creating call is itself the failing one it is not counted, so that run leaves no
    // file.
    if (!Made(calls, failing, zmap ? "IFileSystem.CreateTextFile" : "IProgressor.Show")) return std::nullopt;
    const std::size_t cells_read = CountOf(calls, failing, "IPixelBlock3.GetVal");
    const std::size_t header_lines = zmap ? 10 : 19;
    // When a Write fails, the number of Writes before it is the index of the first lost line,
    // which may lie in the header; another failure sets no such limit.
    const std::size_t lines_written = zmap && calls[failing] == "ITextStream.Write"
                                          ? CountOf(calls, failing, "ITextStream.Write")
                                          : std::numeric_limits<std::size_t>::max();
    const std::vector<std::string> lines = LinesOf(whole);
    std::string file;
    std::size_t cells = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i >= header_lines) {
            // A point line holds one cell, a grid line as many as it has spaces. With 3 cells to a
            // line and 7 read, the count goes 3, 6, 9: two data lines stay and the third is
            // dropped. A count equal to cells_read keeps its line.
            cells += points ? 1 : static_cast<std::size_t>(std::count(lines[i].begin(), lines[i].end(), ' '));
            if (cells > cells_read) break;
        }
        if (i == lines_written) break;
        file += lines[i];
    }
    return file;
}

headless::MemoryGrid GridOf(std::int32_t columns, std::int32_t rows, double xmin, double ymin, double cell_width,
                            double cell_height) {
    headless::MemoryGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.xmin = xmin;
    grid.ymin = ymin;
    grid.cell_width = cell_width;
    grid.cell_height = cell_height;
    grid.no_data = -9999;
    return grid;
}

// 3 columns and 2 rows give 0, 1, 2, 10, 11, 12. Beyond 10 columns values repeat: column 10 of row
// 0 equals column 0 of row 1.
std::vector<double> RowColumnValues(std::int32_t columns, std::int32_t rows) {
    std::vector<double> values;
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < columns; ++column) values.push_back(10 * row + column);
    }
    return values;
}

std::string ErrorReport(const ExportChoice& choice, const std::string& number, const std::string& description) {
    const std::string_view format = choice.format;
    if (!choice.subset && format == "ZMAP XYZ") return number + "  " + description;
    if (!choice.subset && format == "GXF ASCII") {
        return "Grid may be too large resulting in failure\r\n" + number + "  " + description;
    }
    return number + "\r\n" + description;
}

// The comparison is exact, with no tolerance for rounding, and takes the first band as the
// measure.
bool HasOwnGrid(const platform::ComPtr<platform::IRaster>& raster) {
    auto props = raster.As<platform::IRasterProps>();
    auto band = raster.As<platform::IRasterBandCollection>()->Item(0).As<platform::IRasterProps>();
    platform::ComPtr<platform::IEnvelope> extent = props->Extent();
    platform::ComPtr<platform::IEnvelope> own = band->Extent();
    return props->Width() == band->Width() && props->Height() == band->Height() && extent->XMin() == own->XMin() &&
           extent->XMax() == own->XMax() && extent->YMin() == own->YMin() && extent->YMax() == own->YMax();
}

// With 2 references held, AddRef makes 3 and Release returns the 2 that are left. The caller must
// hold one of them, or Release would destroy the object.
std::uint32_t ReferenceCount(platform::IUnknown& object) {
    object.AddRef();
    return object.Release();
}

}  // namespace exports_test
