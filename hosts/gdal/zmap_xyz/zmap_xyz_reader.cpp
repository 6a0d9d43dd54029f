#include "hosts/gdal/zmap_xyz/zmap_xyz_reader.h"

#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_pam.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdal_host {
namespace {

constexpr double kNullValue = 1e30;      // the value of the null text 0.10000000E+31
constexpr int kLongestHeader = 1 << 16;  // the stamp and header of a very long layer name
constexpr std::size_t kStampAndHeaderLines = 10;

// The stamp's and header's lines: a line matches when it begins with `start` and ends with `end`
// (the layer's name, date and time lie between).
struct HeaderLine {
    std::string_view start;
    std::string_view end;
    bool exact;
};
constexpr std::array<HeaderLine, kStampAndHeaderLines> kHeader{{
    {"!", "", true},
    {"!     FILE NAME :  ", "", false},
    {"!     FORMATTED FILE CREATION DATE:  ", "", false},
    {"!     FORMATTED FILE CREATION TIME:   ", "", false},
    {"!", "", true},
    {"@", " HEADER                    ,      DATA,      80,       1", false},
    {" X (EASTING)         , 1, 1, 1,  1, 15, 5,  0.1000000E+31,            , 15, 5, 0", "", true},
    {" Y (NORTHING)        , 2, 2, 1, 16, 30, 5,  0.1000000E+31,            , 15, 5, 0", "", true},
    {" Z VALUE             , 3, 3, 1, 31, 45, 5,  0.1000000E+31,            , 15, 5, 0", "", true},
    {"@", "", true},
}};

bool Matches(std::string_view line, const HeaderLine& expected) {
    if (expected.exact) return line == expected.start;
    return line.size() >= expected.start.size() + expected.end.size() && line.starts_with(expected.start) &&
           line.ends_with(expected.end);
}

// Whether `text` begins with the stamp and header; none when it ends before they do.
std::optional<bool> StartsWithHeader(std::string_view text) {
    for (const HeaderLine& expected : kHeader) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            // A part line can still grow into the expected one.
            return expected.start.starts_with(text) || text.starts_with(expected.start) ? std::nullopt
                                                                                        : std::optional<bool>(false);
        }
        if (!Matches(text.substr(0, end), expected)) return false;
        text.remove_prefix(end + 1);
    }
    return true;
}

std::string_view HeaderBytes(GDALOpenInfo* open_info) {
    return {reinterpret_cast<const char*>(open_info->pabyHeader), static_cast<std::size_t>(open_info->nHeaderBytes)};
}

bool ParseNumber(std::string_view& line, double& value) {
    const char* end = line.data() + line.size();
    const auto [stop, error] = std::from_chars(line.data(), end, value);
    if (error != std::errc() || stop == line.data()) return false;
    line.remove_prefix(static_cast<std::size_t>(stop - line.data()));
    return true;
}

// The points of one line: "EASTING NORTHING VALUE".
bool ParsePoint(std::string_view line, std::array<double, 3>& point) {
    for (std::size_t i = 0; i < point.size(); ++i) {
        if (i > 0) {
            if (!line.starts_with(' ')) return false;
            line.remove_prefix(1);
        }
        if (!ParseNumber(line, point[i])) return false;
    }
    return line.empty();
}

// The grid of points read from a file, cells row by row from the top.
struct PointGrid {
    int columns = 0;
    int rows = 0;
    double xmin = 0.0;
    double ymax = 0.0;
    double cell_width = 1.0;
    double cell_height = 1.0;
    std::vector<double> cells;
};

// Reads the points after the header; none, with the reason in CPLError, when they are not a grid
// as the exports write it.
std::optional<PointGrid> ReadPoints(VSILFILE* file, const char* name) {
    std::vector<double> eastings;   // by column
    std::vector<double> northings;  // of the first column, by row
    std::vector<double> by_column;  // the values, column by column
    std::size_t row = 0;
    const auto refuse = [name](const std::string& why) {
        CPLError(CE_Failure, CPLE_OpenFailed, "%s: %s", name, why.c_str());
        return std::nullopt;
    };
    std::uint64_t line_number = kStampAndHeaderLines;
    while (const char* text = CPLReadLineL(file)) {
        ++line_number;
        std::array<double, 3> point{};
        if (!ParsePoint(text, point)) {
            return refuse("line " + std::to_string(line_number) + " is not a point \"EASTING NORTHING VALUE\"");
        }
        const bool new_column = eastings.empty() || point[0] != eastings.back();
        if (new_column) {
            if (!eastings.empty() && !(point[0] > eastings.back())) {
                return refuse("line " + std::to_string(line_number) + " goes back west: the points are not a grid");
            }
            if (eastings.size() > 1 && row != northings.size()) {
                return refuse("the column ending at line " + std::to_string(line_number - 1) +
                              " has another number of points than the first: the points are not a grid");
            }
            eastings.push_back(point[0]);
            row = 0;
        }
        if (eastings.size() == 1) {
            if (!northings.empty() && !(point[1] < northings.back())) {
                return refuse("line " + std::to_string(line_number) + " does not go south: the points are not a grid");
            }
            northings.push_back(point[1]);
        } else if (row >= northings.size() || point[1] != northings[row]) {
            return refuse("line " + std::to_string(line_number) +
                          " has a northing that the first column does not: the points are not a grid");
        }
        ++row;
        by_column.push_back(point[2]);
    }
    if (eastings.empty()) return refuse("the file holds no points");
    if (eastings.size() > 1 && row != northings.size()) {
        return refuse("its last column has another number of points than the first: the points are not a grid");
    }
    if (eastings.size() > std::numeric_limits<int>::max() || northings.size() > std::numeric_limits<int>::max()) {
        return refuse("the grid is larger than GDAL can count");
    }

    PointGrid grid;
    grid.columns = static_cast<int>(eastings.size());
    grid.rows = static_cast<int>(northings.size());
    const std::optional<double> width =
        grid.columns > 1 ? std::optional<double>((eastings.back() - eastings.front()) / (grid.columns - 1))
                         : std::nullopt;
    const std::optional<double> height =
        grid.rows > 1 ? std::optional<double>((northings.front() - northings.back()) / (grid.rows - 1)) : std::nullopt;
    // A grid of one column or one row has square cells; one of one cell, unit cells.
    grid.cell_width = width.value_or(height.value_or(1.0));
    grid.cell_height = height.value_or(width.value_or(1.0));
    grid.xmin = eastings.front() - grid.cell_width / 2;
    grid.ymax = northings.front() + grid.cell_height / 2;
    const auto columns = static_cast<std::size_t>(grid.columns);
    const auto rows = static_cast<std::size_t>(grid.rows);
    grid.cells.resize(by_column.size());
    for (std::size_t column = 0; column < columns; ++column) {
        for (std::size_t r = 0; r < rows; ++r) grid.cells[r * columns + column] = by_column[column * rows + r];
    }
    return grid;
}

class ZmapXyzDataset;

// The grid's one band, a row a block.
class ZmapXyzBand final : public GDALPamRasterBand {
public:
    ZmapXyzBand(ZmapXyzDataset* dataset, const std::vector<double>& cells, int columns, int rows);

    double GetNoDataValue(int* declared) override {
        if (declared != nullptr) *declared = TRUE;
        return kNullValue;
    }

protected:
    CPLErr IReadBlock(int, int block_row, void* block) override {
        const auto columns = static_cast<std::size_t>(nBlockXSize);
        std::memcpy(block, cells_.data() + static_cast<std::size_t>(block_row) * columns, columns * sizeof(double));
        return CE_None;
    }

private:
    const std::vector<double>& cells_;
};

class ZmapXyzDataset final : public GDALPamDataset {
public:
    explicit ZmapXyzDataset(PointGrid grid) : grid_(std::move(grid)) {
        nRasterXSize = grid_.columns;
        nRasterYSize = grid_.rows;
        SetBand(1, new ZmapXyzBand(this, grid_.cells, grid_.columns, grid_.rows));
    }

    // Names the dataset by its file, whose side file of GDAL's (.aux.xml) then holds what GDAL
    // records of it.
    void Name(const char* path) {
        SetDescription(path);
        TryLoadXML();
    }

    CPLErr GetGeoTransform(double* transform) override {
        const double terms[6] = {grid_.xmin, grid_.cell_width, 0.0, grid_.ymax, 0.0, -grid_.cell_height};
        std::memcpy(transform, terms, sizeof terms);
        return CE_None;
    }

private:
    PointGrid grid_;
};

ZmapXyzBand::ZmapXyzBand(ZmapXyzDataset* dataset, const std::vector<double>& cells, int columns, int rows)
    : cells_(cells) {
    poDS = dataset;
    nBand = 1;
    nRasterXSize = columns;
    nRasterYSize = rows;
    eDataType = GDT_Float64;
    nBlockXSize = columns;
    nBlockYSize = 1;
}

struct FileCloser {
    void operator()(VSILFILE* file) const noexcept { VSIFCloseL(file); }
};

}  // namespace

bool IdentifyZmapXyz(GDALOpenInfo* open_info) {
    if (open_info->fpL == nullptr || open_info->nHeaderBytes == 0) return false;
    std::optional<bool> header = StartsWithHeader(HeaderBytes(open_info));
    if (!header && open_info->TryToIngest(kLongestHeader)) header = StartsWithHeader(HeaderBytes(open_info));
    return header.value_or(false);
}

GDALDataset* OpenZmapXyz(GDALOpenInfo* open_info) {
    if (!IdentifyZmapXyz(open_info)) return nullptr;
    if (open_info->eAccess == GA_Update) {
        CPLError(CE_Failure, CPLE_NotSupported, "%s: a ZMAP XYZ file opens read-only", open_info->pszFilename);
        return nullptr;
    }
    const std::unique_ptr<VSILFILE, FileCloser> file(open_info->fpL);
    open_info->fpL = nullptr;
    VSIFSeekL(file.get(), 0, SEEK_SET);
    for (std::size_t line = 0; line < kStampAndHeaderLines; ++line) {
        if (CPLReadLine2L(file.get(), kLongestHeader, nullptr) == nullptr) return nullptr;
    }
    std::optional<PointGrid> grid = ReadPoints(file.get(), open_info->pszFilename);
    if (!grid) return nullptr;
    auto* dataset = new ZmapXyzDataset(std::move(*grid));
    dataset->Name(open_info->pszFilename);
    return dataset;
}

}  // namespace gdal_host
