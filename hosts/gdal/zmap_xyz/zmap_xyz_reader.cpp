#include "hosts/gdal/zmap_xyz/zmap_xyz_reader.h"

#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_pam.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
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

// The grid the points lie on, as their first column and last point tell it.
struct GridShape {
    int columns = 0;
    int rows = 0;
    double xmin = 0.0;
    double ymax = 0.0;
    double cell_width = 1.0;
    double cell_height = 1.0;
    std::vector<double> northings;  // of the rows, from the top
};

void Refuse(const char* name, const std::string& why) {
    CPLError(CE_Failure, CPLE_OpenFailed, "%s: %s: the points are not a grid as the exports write it", name,
             why.c_str());
}

std::string LineText(std::uint64_t point) { return "line " + std::to_string(kStampAndHeaderLines + point + 1); }

// The file's last point, read from its end.
std::optional<std::array<double, 3>> LastPoint(VSILFILE* file, vsi_l_offset points_start) {
    constexpr vsi_l_offset kTail = 256;
    VSIFSeekL(file, 0, SEEK_END);
    const vsi_l_offset size = VSIFTellL(file);
    const vsi_l_offset from = size > points_start + kTail ? size - kTail : points_start;
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    VSIFSeekL(file, from, SEEK_SET);
    if (VSIFReadL(tail.data(), 1, tail.size(), file) != tail.size()) return std::nullopt;
    while (!tail.empty() && tail.back() == '\n') tail.pop_back();
    const std::size_t line_start = tail.rfind('\n');
    std::array<double, 3> point{};
    if (!ParsePoint(std::string_view(tail).substr(line_start == std::string::npos ? 0 : line_start + 1), point)) {
        return std::nullopt;
    }
    return point;
}

// The grid's shape from the first column, the first point of the second and the last point; the
// other points are read with the cells. None, with the reason in CPLError, when these do not
// make a grid.
std::optional<GridShape> ShapeOf(VSILFILE* file, vsi_l_offset points_start, const char* name) {
    GridShape shape;
    VSIFSeekL(file, points_start, SEEK_SET);
    std::optional<double> first_easting;
    std::optional<double> second_easting;
    std::uint64_t point_number = 0;
    while (const char* text = CPLReadLineL(file)) {
        std::array<double, 3> point{};
        if (!ParsePoint(text, point)) {
            Refuse(name, LineText(point_number) + " is not a point \"EASTING NORTHING VALUE\"");
            return std::nullopt;
        }
        ++point_number;
        if (!first_easting) first_easting = point[0];
        if (point[0] != *first_easting) {
            second_easting = point[0];
            break;
        }
        if (!shape.northings.empty() && !(point[1] < shape.northings.back())) {
            Refuse(name, LineText(point_number - 1) + " does not go south");
            return std::nullopt;
        }
        shape.northings.push_back(point[1]);
    }
    if (!first_easting) {
        Refuse(name, "the file holds no points");
        return std::nullopt;
    }
    double last_easting = *first_easting;
    std::int64_t columns = 1;
    if (second_easting) {
        const std::optional<std::array<double, 3>> last = LastPoint(file, points_start);
        const double step = *second_easting - *first_easting;
        if (!last || !(step > 0.0) || !((*last)[0] >= *second_easting) || (*last)[1] != shape.northings.back()) {
            Refuse(name, "its second column or its last point is not where a grid's would be");
            return std::nullopt;
        }
        last_easting = (*last)[0];
        columns = std::llround((last_easting - *first_easting) / step) + 1;
    }
    if (columns > std::numeric_limits<int>::max() || shape.northings.size() > std::numeric_limits<int>::max()) {
        Refuse(name, "the grid is larger than GDAL can count");
        return std::nullopt;
    }
    shape.columns = static_cast<int>(columns);
    shape.rows = static_cast<int>(shape.northings.size());
    const std::optional<double> width =
        shape.columns > 1 ? std::optional<double>((last_easting - *first_easting) / (shape.columns - 1)) : std::nullopt;
    const std::optional<double> height =
        shape.rows > 1 ? std::optional<double>((shape.northings.front() - shape.northings.back()) / (shape.rows - 1))
                       : std::nullopt;
    // A grid of one column or one row has square cells; one of one cell, unit cells.
    shape.cell_width = width.value_or(height.value_or(1.0));
    shape.cell_height = height.value_or(width.value_or(1.0));
    shape.xmin = *first_easting - shape.cell_width / 2;
    shape.ymax = shape.northings.front() + shape.cell_height / 2;
    return shape;
}

// Every cell of the grid, row by row from the top, each point checked against the shape; none,
// with the reason in CPLError, when a point is not where the grid's would be.
std::optional<std::vector<double>> ReadCells(VSILFILE* file, vsi_l_offset points_start, const GridShape& shape,
                                             const char* name) {
    const auto columns = static_cast<std::size_t>(shape.columns);
    const auto rows = static_cast<std::size_t>(shape.rows);
    std::vector<double> cells(columns * rows);
    VSIFSeekL(file, points_start, SEEK_SET);
    std::size_t column = 0;
    std::size_t row = 0;
    double column_easting = 0.0;
    std::uint64_t point_number = 0;
    while (const char* text = CPLReadLineL(file)) {
        std::array<double, 3> point{};
        if (!ParsePoint(text, point)) {
            Refuse(name, LineText(point_number) + " is not a point \"EASTING NORTHING VALUE\"");
            return std::nullopt;
        }
        if (column == columns) {
            Refuse(name, LineText(point_number) + " lies beyond the grid's last column");
            return std::nullopt;
        }
        if (row == 0 && column > 0 && !(point[0] > column_easting)) {
            Refuse(name, LineText(point_number) + " does not begin a column east of the one before");
            return std::nullopt;
        }
        if (row == 0) column_easting = point[0];
        if (point[0] != column_easting || point[1] != shape.northings[row]) {
            Refuse(name, LineText(point_number) + " has another easting or northing than its column and row");
            return std::nullopt;
        }
        cells[row * columns + column] = point[2];
        ++point_number;
        if (++row == rows) {
            row = 0;
            ++column;
        }
    }
    if (column != columns || row != 0) {
        Refuse(name, "it ends before the grid's last point");
        return std::nullopt;
    }
    return cells;
}

struct FileCloser {
    void operator()(VSILFILE* file) const noexcept { VSIFCloseL(file); }
};
using File = std::unique_ptr<VSILFILE, FileCloser>;

class ZmapXyzDataset;

// The grid's one band, a row a block; its cells are read from the file at the first read.
class ZmapXyzBand final : public GDALPamRasterBand {
public:
    ZmapXyzBand(ZmapXyzDataset* dataset, int columns, int rows);

    double GetNoDataValue(int* declared) override {
        if (declared != nullptr) *declared = TRUE;
        return kNullValue;
    }

protected:
    CPLErr IReadBlock(int, int block_row, void* block) override;
};

class ZmapXyzDataset final : public GDALPamDataset {
public:
    ZmapXyzDataset(File file, vsi_l_offset points_start, GridShape shape)
        : file_(std::move(file)), points_start_(points_start), shape_(std::move(shape)) {
        nRasterXSize = shape_.columns;
        nRasterYSize = shape_.rows;
        SetBand(1, new ZmapXyzBand(this, shape_.columns, shape_.rows));
    }

    // Names the dataset by its file, whose side file of GDAL's (.aux.xml) then holds what GDAL
    // records of it.
    void Name(const char* path) {
        SetDescription(path);
        TryLoadXML();
    }

    CPLErr GetGeoTransform(double* transform) override {
        const double terms[6] = {shape_.xmin, shape_.cell_width, 0.0, shape_.ymax, 0.0, -shape_.cell_height};
        std::memcpy(transform, terms, sizeof terms);
        return CE_None;
    }

    // The grid's cells, row by row; null, reported with CPLError, when the points are not a grid.
    const double* Cells() {
        if (!loaded_) {
            loaded_ = true;
            if (std::optional<std::vector<double>> cells =
                    ReadCells(file_.get(), points_start_, shape_, GetDescription())) {
                cells_ = std::move(*cells);
            }
            file_.reset();
        }
        return cells_.empty() ? nullptr : cells_.data();
    }

private:
    File file_;
    vsi_l_offset points_start_;
    GridShape shape_;
    bool loaded_ = false;
    std::vector<double> cells_;
};

ZmapXyzBand::ZmapXyzBand(ZmapXyzDataset* dataset, int columns, int rows) {
    poDS = dataset;
    nBand = 1;
    nRasterXSize = columns;
    nRasterYSize = rows;
    eDataType = GDT_Float64;
    nBlockXSize = columns;
    nBlockYSize = 1;
}

CPLErr ZmapXyzBand::IReadBlock(int, int block_row, void* block) {
    const double* cells = static_cast<ZmapXyzDataset*>(poDS)->Cells();
    if (cells == nullptr) return CE_Failure;
    const auto columns = static_cast<std::size_t>(nBlockXSize);
    std::memcpy(block, cells + static_cast<std::size_t>(block_row) * columns, columns * sizeof(double));
    return CE_None;
}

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
    File file(open_info->fpL);
    open_info->fpL = nullptr;
    VSIFSeekL(file.get(), 0, SEEK_SET);
    for (std::size_t line = 0; line < kStampAndHeaderLines; ++line) {
        if (CPLReadLine2L(file.get(), kLongestHeader, nullptr) == nullptr) return nullptr;
    }
    const vsi_l_offset points_start = VSIFTellL(file.get());
    std::optional<GridShape> shape = ShapeOf(file.get(), points_start, open_info->pszFilename);
    if (!shape) return nullptr;
    auto* dataset = new ZmapXyzDataset(std::move(file), points_start, std::move(*shape));
    dataset->Name(open_info->pszFilename);
    return dataset;
}

}  // namespace gdal_host
