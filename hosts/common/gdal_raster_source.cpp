/*
 * Turns one band of an open GDAL dataset into a raster source, settling everything but the cells
 * while the source is constructed. Open and OverDataset differ in who closes the dataset, then
 * share one constructor, which picks the band, maps its cell type to a layout, and places the grid
 * from the geotransform. An unusable file raises an exception, while a grid the exports cannot
 * take is kept with a refusal text. ReadWindow later fetches cells through the layout chosen then.
 * Files works apart from this, following GDAL's file lists through archives and nested virtual
 * rasters.
 */
#include "hosts/common/gdal_raster_source.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string_view>

#include "platform/com/com_error.h"

namespace host {
namespace {

// 8 << 20 is 8,388,608 bytes, or 8 MiB.
constexpr GIntBig kBlockCacheBytes = GIntBig{8} << 20;

// GDAL's last error message, or `otherwise` when it left none.
std::string LastGdalMessage(const char* otherwise) {
    // The text is copied because the pointer leads into GDAL's own error state, which a later GDAL
    // call may overwrite.
    const char* message = CPLGetLastErrorMsg();
    return message != nullptr && *message != '\0' ? std::string(message) : std::string(otherwise);
}

// The layout for a band of `type`; `signed_byte` marks a Byte band that GDAL describes as
// signed. None for a type that holds no cells (GDT_Unknown).
std::optional<CellLayout> CellLayoutOf(GDALDataType type, bool signed_byte) {
    using platform::PixelType;
    // Complex integers have no platform type of their own, so GDAL widens them while reading. A
    // 32-bit part such as 2147483647 needs 31 bits, more than a float's 24, hence doubles for
    // GDT_CInt32, while 16-bit parts fit floats exactly.
    switch (type) {
        case GDT_Byte:
            // Both layouts read as GDT_Byte, so the bits arrive unchanged and the pixel type alone
            // decides their meaning: a stored 0xFF is 255 as UChar and -1 as Char.
            return signed_byte ? CellLayout{PixelType::Char, GDT_Byte} : CellLayout{PixelType::UChar, GDT_Byte};
#if GDAL_VERSION_NUM >= GDAL_COMPUTE_VERSION(3, 7, 0)
        case GDT_Int8: return CellLayout{PixelType::Char, GDT_Int8};
#endif
        case GDT_UInt16: return CellLayout{PixelType::UShort, GDT_UInt16};
        case GDT_Int16: return CellLayout{PixelType::Short, GDT_Int16};
        case GDT_UInt32: return CellLayout{PixelType::ULong, GDT_UInt32};
        case GDT_Int32: return CellLayout{PixelType::Long, GDT_Int32};
        case GDT_UInt64: return CellLayout{PixelType::UInt64, GDT_UInt64};
        case GDT_Int64: return CellLayout{PixelType::Int64, GDT_Int64};
        case GDT_Float32: return CellLayout{PixelType::Float, GDT_Float32};
        case GDT_Float64: return CellLayout{PixelType::Double, GDT_Float64};
        case GDT_CInt16: return CellLayout{PixelType::Complex, GDT_CFloat32};
        case GDT_CFloat32: return CellLayout{PixelType::Complex, GDT_CFloat32};
        case GDT_CInt32: return CellLayout{PixelType::DComplex, GDT_CFloat64};
        case GDT_CFloat64: return CellLayout{PixelType::DComplex, GDT_CFloat64};
        default: return std::nullopt;
    }
}

// The mark is band metadata in the IMAGE_STRUCTURE domain, not a data type; a band without the
// item counts as unsigned.
bool IsSignedByte(GDALRasterBandH band) {
    const char* pixel_type = GDALGetMetadataItem(band, "PIXELTYPE", "IMAGE_STRUCTURE");
    return pixel_type != nullptr && std::strcmp(pixel_type, "SIGNEDBYTE") == 0;
}

// The band's no-data value, read through the call that holds the band's own type; 64-bit
// integers have calls of their own.
std::optional<double> ReadNoData(GDALRasterBandH band) {
    // The flag, not the value, tells whether a no-data value exists, since 0 is itself a valid
    // one. The 64-bit casts round beyond 2^53: 9007199254740993 becomes 9007199254740992.
    // NoDataAsInt64 and NoDataAsUInt64 give the exact number.
    int declared = 0;
    double value = 0.0;
    switch (GDALGetRasterDataType(band)) {
        case GDT_Int64: value = static_cast<double>(GDALGetRasterNoDataValueAsInt64(band, &declared)); break;
        case GDT_UInt64: value = static_cast<double>(GDALGetRasterNoDataValueAsUInt64(band, &declared)); break;
        default: value = GDALGetRasterNoDataValue(band, &declared); break;
    }
    if (declared == 0) return std::nullopt;
    return value;
}

std::optional<std::array<double, 6>> ReadGeoTransform(GDALDatasetH dataset) {
    std::array<double, 6> gt{};
    // The return code decides, because GDAL may fill in a default transform even when the dataset
    // has none.
    if (GDALGetGeoTransform(dataset, gt.data()) != CE_None) return std::nullopt;
    return gt;
}

// Checks the number before asking GDAL for the band, so that the message can name the valid range.
// The empty dataset is handled first; otherwise the text would offer bands "1 to 0".
GDALRasterBandH BandOf(const std::string& path, GDALDatasetH dataset, int number) {
    const int count = GDALGetRasterCount(dataset);
    if (count < 1) throw std::runtime_error(path + ": the file holds no raster band");
    if (number < 1 || number > count) {
        throw std::runtime_error(path + ": the file has no band " + std::to_string(number) + "; its bands are 1 to " +
                                 std::to_string(count));
    }
    GDALRasterBandH band = GDALGetRasterBand(dataset, number);
    if (band == nullptr) {
        throw std::runtime_error(path + ": " +
                                 LastGdalMessage(("band " + std::to_string(number) + " cannot be read").c_str()));
    }
    return band;
}

CellLayout LayoutOf(const std::string& path, GDALRasterBandH band) {
    const GDALDataType type = GDALGetRasterDataType(band);
    const std::optional<CellLayout> layout = CellLayoutOf(type, IsSignedByte(band));
    if (!layout) {
        const char* name = GDALGetDataTypeName(type);
        throw std::runtime_error(path + ": the band's cell type " + (name != nullptr ? name : "Unknown") +
                                 " holds no cells");
    }
    return *layout;
}

std::string Terms(const std::array<double, 6>& gt) {
    std::string text;
    for (const double term : gt) text += (text.empty() ? "" : ", ") + ShortestText(term);
    return text;
}

// The defaults of GridPlacement supply the cell size of 1 and the unset georeferenced flag. A grid
// of 4 columns and 3 rows gets the extent {0, 0, 4, 3}.
GridPlacement UnitCells(std::int32_t columns, std::int32_t rows) {
    GridPlacement placement;
    placement.extent = {0.0, 0.0, static_cast<double>(columns), static_cast<double>(rows)};
    return placement;
}

// The placement a geotransform gives a grid of `columns` by `rows` cells, with the refusals
// that Refusal() describes.
GridPlacement PlaceGrid(std::int32_t columns, std::int32_t rows,
                        const std::optional<std::array<double, 6>>& geotransform) {
    // A missing geotransform is no refusal: the grid keeps an empty reason and can be exported in
    // unit cells.
    if (!geotransform) return UnitCells(columns, rows);
    const std::array<double, 6>& gt = *geotransform;
    // Each refusal starts from fresh unit cells, so no half-filled placement gets out together
    // with a reason.
    const auto refused = [&](std::string reason) {
        GridPlacement unit = UnitCells(columns, rows);
        unit.refusal = std::move(reason);
        return unit;
    };
    // This test comes first so that the later ones compare finite numbers. A NaN in gt[2] would
    // otherwise be reported as a rotation, and an infinite cell width would pass as positive.
    if (!std::all_of(gt.begin(), gt.end(), [](double term) { return std::isfinite(term); })) {
        return refused("the raster's geotransform holds a term that is not a finite number (" + Terms(gt) +
                       "); only rasters placed by finite numbers can be exported");
    }
    if (gt[2] != 0.0 || gt[4] != 0.0) {
        return refused("the raster is rotated or sheared (geotransform terms " + ShortestText(gt[2]) + " and " +
                       ShortestText(gt[4]) + "); only north-up rasters can be exported");
    }
    // gt[5] is the step from one row to the next and must be negative for rows that run
    // southwards. A bottom-up raster with gt[5] = 10 gives -10 > 0, which is false, and is
    // refused; a zero cell size fails here too.
    if (!(gt[1] > 0.0) || !(-gt[5] > 0.0)) {
        return refused("the raster is not north-up (cell width " + ShortestText(gt[1]) + ", row step " +
                       ShortestText(gt[5]) + "); only north-up rasters can be exported");
    }
    // With gt = {500000, 10, 0, 6000000, 0, -10} and 100 by 50 cells, xmax is 500000 + 100 * 10 =
    // 501000, ymin is 6000000 - 50 * 10 = 5999500, and both cell sizes are 10.
    GridPlacement placement;
    placement.cell_width = gt[1];
    placement.cell_height = -gt[5];
    placement.extent.xmin = gt[0];
    placement.extent.ymax = gt[3];
    placement.extent.xmax = gt[0] + columns * gt[1];
    placement.extent.ymin = gt[3] + rows * gt[5];
    placement.georeferenced = true;
    // Finite terms can still overflow once multiplied: a cell width of 1e308 over 100 columns is
    // infinite. The other two edges are terms already tested.
    if (!std::isfinite(placement.extent.xmax) || !std::isfinite(placement.extent.ymin)) {
        return refused("the raster's extent reaches beyond the largest number (geotransform " + Terms(gt) +
                       "); only rasters with a finite extent can be exported");
    }
    return placement;
}

}  // namespace

GdalLibrary::GdalLibrary() {
    // The quiet handler stops the printing but GDAL still records the last error, which
    // LastGdalMessage depends on.
    CPLSetErrorHandler(CPLQuietErrorHandler);
    GDALAllRegister();
    // The exports read each block once, west to east or top to bottom, so GDAL's block cache
    // (by default a share of the machine's memory) buys nothing beyond the tiles two neighbouring
    // blocks share; a small one keeps the command's memory to about one block. A user's
    // GDAL_CACHEMAX still rules.
    if (CPLGetConfigOption("GDAL_CACHEMAX", nullptr) == nullptr) GDALSetCacheMax64(kBlockCacheBytes);
}

GdalLibrary::~GdalLibrary() { GDALDestroy(); }

std::shared_ptr<GdalRasterSource> GdalRasterSource::Open(const std::string& path, int band) {
    // Clears an error left by earlier work on this thread, which would otherwise be given as the
    // reason for this failure.
    CPLErrorReset();
    // GDAL_OF_VERBOSE_ERROR makes GDAL record an error even when no driver recognises the file;
    // without it the message could be left empty.
    Dataset dataset(
        GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr, nullptr, nullptr));
    if (!dataset)
        throw std::runtime_error("cannot open " + path + " as a raster: " + LastGdalMessage("GDAL gave no reason"));
    return std::make_shared<GdalRasterSource>(path, std::move(dataset), band);
}

// The closer made with false leaves the handle open when the source goes, also when the
// constructor throws.
std::shared_ptr<GdalRasterSource> GdalRasterSource::OverDataset(GDALDatasetH dataset, const std::string& name) {
    assert(dataset != nullptr);
    return std::make_shared<GdalRasterSource>(name, Dataset(dataset, DatasetCloser(false)), 1);
}

// Members are initialised in the order the class declares them, and later ones use earlier ones:
// band_ needs path_ and dataset_, layout_ needs band_, and placement_ needs the size and
// geotransform_. Keep that order when adding or moving fields. If BandOf or LayoutOf throws,
// dataset_ is already built, so an owned dataset is closed.
GdalRasterSource::GdalRasterSource(std::string path, Dataset dataset, int band)
    : path_(std::move(path)),
      dataset_(std::move(dataset)),
      band_(BandOf(path_, dataset_.get(), band)),
      width_(GDALGetRasterXSize(dataset_.get())),
      height_(GDALGetRasterYSize(dataset_.get())),
      layout_(LayoutOf(path_, band_)),
      geotransform_(ReadGeoTransform(dataset_.get())),
      placement_(PlaceGrid(width_, height_, geotransform_)),
      no_data_(ReadNoData(band_)) {}

// The buffer has as many columns and rows as the window, so GDAL does not resample, and the two
// zero spacings mean tightly packed rows. `cells` must hold columns * rows cells of the buffer
// type: 256 by 256 cells of GDT_CFloat32, at 8 bytes, take 524,288 bytes.
void GdalRasterSource::ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                                  void* cells) {
    CPLErrorReset();
    const CPLErr read =
        GDALRasterIO(band_, GF_Read, column, row, columns, rows, cells, columns, rows, layout_.buffer_type, 0, 0);
    if (read != CE_None) {
        // Set before the throw and not cleared by later successful reads, so ReadFailed still
        // tells of the failure after a caller has handled the exception.
        read_failed_ = true;
        throw platform::ComError(platform::E_FAIL,
                                 path_ + ": reading cells failed: " + LastGdalMessage("GDAL gave no reason"));
    }
}

std::optional<std::int64_t> GdalRasterSource::NoDataAsInt64() const {
    // GDAL's 64-bit calls are meant for bands of exactly that type, so other bands answer none
    // before the call is made.
    if (GDALGetRasterDataType(band_) != GDT_Int64) return std::nullopt;
    int declared = 0;
    const std::int64_t value = GDALGetRasterNoDataValueAsInt64(band_, &declared);
    if (declared == 0) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> GdalRasterSource::NoDataAsUInt64() const {
    if (GDALGetRasterDataType(band_) != GDT_UInt64) return std::nullopt;
    int declared = 0;
    // The value stays an integer throughout. As a double, 18446744073709551615 would round up to
    // 18446744073709551616, which no cell can hold.
    const std::uint64_t value = GDALGetRasterNoDataValueAsUInt64(band_, &declared);
    if (declared == 0) return std::nullopt;
    return value;
}

std::string GdalRasterSource::DriverName() const {
    const char* name = GDALGetDriverShortName(GDALGetDatasetDriver(dataset_.get()));
    return name != nullptr ? name : "";
}

std::string GdalRasterSource::GdalTypeName() const {
    const char* name = GDALGetDataTypeName(GDALGetRasterDataType(band_));
    return name != nullptr ? name : "";
}

int GdalRasterSource::BandCount() const { return GDALGetRasterCount(dataset_.get()); }

std::optional<std::array<double, 2>> GdalRasterSource::ScaleAndOffset() const {
    int has_scale = 0;
    int has_offset = 0;
    const double scale = GDALGetRasterScale(band_, &has_scale);
    const double offset = GDALGetRasterOffset(band_, &has_offset);
    // A declared scale of 1 and offset of 0 change nothing and count as none. If one of the two
    // matters, the missing one is filled with its neutral value: a lone scale of 0.1 gives {0.1,
    // 0}.
    if ((has_scale == 0 || scale == 1.0) && (has_offset == 0 || offset == 0.0)) return std::nullopt;
    return std::array<double, 2>{has_scale != 0 ? scale : 1.0, has_offset != 0 ? offset : 0.0};
}

std::optional<std::string> GdalRasterSource::MaskBand() const {
    const int flags = GDALGetMaskFlags(band_);
    // The flags are bits that can occur together. A no-data mask is left out because NoData
    // already reports it. Alpha is tested before the dataset mask because GDAL sets both bits for
    // an alpha band.
    if ((flags & (GMF_ALL_VALID | GMF_NODATA)) != 0) return std::nullopt;
    if ((flags & GMF_ALPHA) != 0) return "an alpha band";
    if ((flags & GMF_PER_DATASET) != 0) return "a mask of the whole dataset";
    return "a mask band of its own";
}

namespace {

// How a GDAL path in one of GDAL's archive or slicing handlers names the file it reads: the
// handler's prefix, and where in the rest the file's own path starts.
struct ContainerHandler {
    std::string_view prefix;
    std::string_view path_after;  // the path follows this text in the rest; empty: the rest begins it
};
// For "/vsisubfile/100_200,a/b.tif" the path starts after the comma, giving "a/b.tif". An empty
// second text sends ContainerOf to its brace and slash handling instead.
constexpr std::array<ContainerHandler, 8> kContainerHandlers{{{"/vsizip/", ""},
                                                              {"/vsitar/", ""},
                                                              {"/vsi7z/", ""},
                                                              {"/vsirar/", ""},
                                                              {"/vsigzip/", ""},
                                                              {"/vsisparse/", ""},
                                                              {"/vsisubfile/", ","},
                                                              {"/vsicrypt/", "file="}}};

// The check goes through GDAL's virtual file system, so it also works on a candidate that is
// itself a handler path.
bool IsFileOrArchive(const std::string& path) {
    VSIStatBufL status{};
    return VSIStatExL(path.c_str(), &status, VSI_STAT_EXISTS_FLAG | VSI_STAT_NATURE_FLAG) == 0 &&
           !VSI_ISDIR(status.st_mode);
}

// The file that a path of an archive or slicing handler reads ("/vsizip/a/z.zip/dem.tif" reads
// a/z.zip; "/vsizip/{z.zip}/dem.tif" too); none for any other path. The file may itself be such
// a path, nested.
std::optional<std::string> ContainerOf(const std::string& path) {
    for (const ContainerHandler& handler : kContainerHandlers) {
        if (!path.starts_with(handler.prefix)) continue;
        std::string rest = path.substr(handler.prefix.size());
        if (!handler.path_after.empty()) {
            const std::size_t at = rest.find(handler.path_after);
            if (at == std::string::npos) return std::nullopt;
            return rest.substr(at + handler.path_after.size());
        }
        // Braces mark the archive explicitly, so the disk is not asked. In "{z.zip}/dem.tif" the
        // closing brace is at 6, and substr(1, 5) gives "z.zip".
        if (rest.starts_with('{')) {
            const std::size_t end = rest.find('}');
            if (end == std::string::npos) return std::nullopt;
            return rest.substr(1, end - 1);
        }
        // The shortest leading part of the rest that is a file (an archive, not a folder of one).
        for (std::size_t slash = rest.find('/', 1);; slash = rest.find('/', slash + 1)) {
            // For "/a/z.zip/dem.tif" the candidates are "/a", a folder and so passed over, then
            // "/a/z.zip", which is returned. The search starts at index 1 to skip the leading
            // slash. After the last slash the whole rest is tried, which is how "/vsigzip/a.gz"
            // yields "a.gz".
            std::string candidate = rest.substr(0, slash);
            if (!candidate.empty() && IsFileOrArchive(candidate)) return candidate;
            if (slash == std::string::npos) return std::nullopt;
        }
    }
    return std::nullopt;
}

// Gathers what GDAL reads for one file: the file, the files its path lies in, and, for a
// virtual raster, every file its sources read in turn, to any depth.
class FileGathering {
public:
    // GDAL hands over ownership of the list, so it is freed here; a null list adds nothing.
    void AddFilesOf(GDALDatasetH dataset, int depth) {
        char** list = GDALGetFileList(dataset);
        for (char** file = list; file != nullptr && *file != nullptr; ++file) Add(*file, depth);
        CSLDestroy(list);
    }

    // Moves the list out, so the gathering is spent afterwards.
    std::vector<std::string> Take() { return std::move(files_); }

private:
    static constexpr int kDeepest = 32;  // beyond a reasonable nesting; a loop ends at `seen_`

    void Add(std::string file, int depth) {
        std::string path = file;
        // Walks outwards from the file to what contains it: "/vsizip/a/z.zip/dem.tif" is added,
        // then "a/z.zip", where the walk ends. A path seen before also ends it, so two files in
        // one archive list that archive once.
        for (int level = 0; level < kDeepest && seen_.insert(path).second; ++level) {
            files_.push_back(path);
            const std::optional<std::string> container = ContainerOf(path);
            if (!container) break;
            path = *container;
        }
        // The file as named is tested, even if the walk above stopped at once. A nested raster
        // that fails to open is skipped, yet its own path is already in the list.
        if (depth < kDeepest && IsVirtualRaster(file)) {
            Dataset nested(GDALOpenEx(file.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
            if (nested) AddFilesOf(nested.get(), depth + 1);
        }
    }

    bool IsVirtualRaster(const std::string& file) {
        // Kept apart from `seen_`, because Add has already put the path there by now. Each path
        // passes here once, which ends the recursion when virtual rasters name each other or a
        // file list names its own dataset.
        if (!opened_.insert(file).second) return false;
        // A network path is not looked into: that could wait on a server.
        const bool local = !file.starts_with("/vsi") || ContainerOf(file).has_value();
        if (!local) return false;
        // The null-terminated list restricts identification to the VRT driver, so other formats
        // are turned down without being opened.
        const char* const kVirtual[] = {"VRT", nullptr};
        return GDALIdentifyDriverEx(file.c_str(), GDAL_OF_RASTER, kVirtual, nullptr) != nullptr;
    }

    using Dataset = GdalRasterSource::Dataset;
    std::vector<std::string> files_;
    std::set<std::string> seen_;
    std::set<std::string> opened_;
};

}  // namespace

// Gathers afresh on every call, opening nested virtual rasters again, so a caller that needs the
// list repeatedly should keep it.
std::vector<std::string> GdalRasterSource::Files() const {
    FileGathering gathering;
    gathering.AddFilesOf(dataset_.get(), 0);
    return gathering.Take();
}

}  // namespace host
