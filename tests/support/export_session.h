#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/host.h"
#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/com/com_ptr.h"
#include "platform/raster/raster.h"
#include "tests/support/files.h"

namespace exports_test {

// One of the six exports, as a person picks it in the dialog: the extent option and the text of
// the format combo box.
struct ExportChoice {
    const char* name;
    bool subset;
    const char* format;
};

inline constexpr ExportChoice kZmapGrid{"ExportZmapGrid", false, "ZMAP GRID"};
inline constexpr ExportChoice kZmapXyz{"ExportZmapXyz", false, "ZMAP XYZ"};
inline constexpr ExportChoice kGxf{"ExportGxf", false, "GXF ASCII"};
inline constexpr ExportChoice kZmapGridSubset{"ExportZmapGridSubset", true, "ZMAP GRID"};
inline constexpr ExportChoice kZmapXyzSubset{"ExportZmapXyzSubset", true, "ZMAP XYZ"};
inline constexpr ExportChoice kGxfSubset{"ExportGxfSubset", true, "GXF ASCII"};
inline constexpr std::array<ExportChoice, 6> kAllExports{kZmapGrid,       kZmapXyz,       kGxf,
                                                         kZmapGridSubset, kZmapXyzSubset, kGxfSubset};

// The whole-grid export of the same format.
constexpr ExportChoice WholeTwin(const ExportChoice& choice) {
    const std::string_view format = choice.format;
    return format == "ZMAP GRID" ? kZmapGrid : format == "ZMAP XYZ" ? kZmapXyz : kGxf;
}

// The texts typed into txtXmin, txtXmax, txtYmin and txtYmax, in that order.
using ExtentBoxes = std::array<std::string, 4>;

// A headless host with the export dialog at hand, as a person uses it: a raster layer selected,
// the dialog shown, the export and extent chosen, the boxes typed, Convert and then Cancel
// clicked. Answers for the save dialog and the boxes are queued on User() beforehand.
class ExportSession {
public:
    headless::Host& Host() { return host_; }
    headless::ScriptedUser& User() { return host_.User(); }
    const headless::FormsRecorder& Shown() const { return host_.Shown(); }
    std::string PathOf(const std::string& file_name) const { return scratch_.File(file_name); }

    // The application the dialog's init is handed from now on; the host's own until then.
    void HandTheDialog(platform::ComPtr<platform::IApplication> application) { handed_ = std::move(application); }

    // Adds a raster layer over `values` (row-major from the top row) and highlights it.
    platform::ComPtr<platform::IRaster> SelectGrid(const headless::MemoryGrid& grid, const std::vector<double>& values,
                                                   const std::string& layer_name = "Depth");

    // One modal showing of the dialog that runs `choice` and ends with Cancel.
    void Convert(const ExportChoice& choice, const ExtentBoxes& boxes = {});
    // The same with the save dialog answered by `file_name` in the scratch directory; gives the
    // file's content, or none when there is no file.
    std::optional<std::string> ConvertTo(const ExportChoice& choice, const std::string& file_name,
                                         const ExtentBoxes& boxes = {});

    // The texts of all message boxes shown, in order.
    std::vector<std::string> MessageTexts() const;

private:
    support::ScratchTmpdir scratch_;
    headless::Host host_;
    platform::ComPtr<platform::IApplication> handed_;
};

// The lines of a file, each with its line end.
std::vector<std::string> LinesOf(std::string_view file);

// What the file of a run must hold when its host call `failing` (counted from 0) fails, given the
// calls and the file of the run that did not fail; none when there must be no file.
std::optional<std::string> FileLeftBy(const ExportChoice& choice, const std::vector<std::string>& calls,
                                      std::size_t failing, const std::string& whole);

// A grid of doubles with the no-data value -9999.
headless::MemoryGrid GridOf(std::int32_t columns, std::int32_t rows, double xmin = 0, double ymin = 0,
                            double cell_width = 1, double cell_height = 1);
// Values row-major from the top row: the cell of row r and column c holds 10r + c.
std::vector<double> RowColumnValues(std::int32_t columns, std::int32_t rows);

// The text of an export's error report for an error's number and description.
std::string ErrorReport(const ExportChoice& choice, const std::string& number, const std::string& description);

// Whether the raster's properties describe its own grid again: Width, Height and Extent equal
// those of its band.
bool HasOwnGrid(const platform::ComPtr<platform::IRaster>& raster);

// The reference count of a host object, read without changing it.
std::uint32_t ReferenceCount(platform::IUnknown& object);

}  // namespace exports_test
