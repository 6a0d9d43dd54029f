/*
 * Turns a RasterSource into a raster object with one band. CreateRaster reads the source's grid,
 * cell size, pixel type and no-data value once, checks them, and shares that unchanging
 * description between the Raster and its Band. The Raster keeps a grid of its own, which the
 * property setters alter; each Read passes that grid and the description to the reader, which
 * fills the block. The Band answers from the description alone, so it goes on showing the source's
 * grid.
 */
#include "platform/raster/raster_source.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/host_call.h"
#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"
#include "platform/raster/block_reader.h"
#include "platform/raster/pixel_block.h"
#include "platform/raster/raster_band.h"
#include "platform/raster/raster_props.h"

namespace platform {
namespace {

// Fifteen significant digits keep 0.1 as "0.1" rather than showing its binary rounding; the
// longest such text, with sign and exponent, fits well within the 32 characters.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

ComPtr<IEnvelope> EnvelopeOf(const MapExtent& extent) {
    ComPtr<IEnvelope> envelope = NewEnvelope();
    envelope->PutCoords(extent.xmin, extent.ymin, extent.xmax, extent.ymax);
    return envelope;
}

ComPtr<IPnt> PntOf(double x, double y) {
    ComPtr<IPnt> pnt = NewDblPnt();
    pnt->SetCoords(x, y);
    return pnt;
}

// Why an extent cannot be a raster's, or empty when it can.
std::string ExtentFault(const MapExtent& e) {
    // NaN is tested before finiteness because it is not finite either: the other way round, an
    // extent with unset corners would be reported as infinite.
    if (std::isnan(e.xmin) || std::isnan(e.ymin) || std::isnan(e.xmax) || std::isnan(e.ymax)) {
        return "the extent is empty; set all four of its corners";
    }
    if (!std::isfinite(e.xmin) || !std::isfinite(e.ymin) || !std::isfinite(e.xmax) || !std::isfinite(e.ymax)) {
        return "a corner of the extent is infinite";
    }
    // Equal corners are refused too, since a grid of no width would give cells of no width.
    if (!(e.xmax > e.xmin)) {
        return "the extent's XMax (" + Number(e.xmax) + ") must be greater than its XMin (" + Number(e.xmin) + ")";
    }
    if (!(e.ymax > e.ymin)) {
        return "the extent's YMax (" + Number(e.ymax) + ") must be greater than its YMin (" + Number(e.ymin) + ")";
    }
    return {};
}

// A whole number of cells from `lowest` up to the most a grid can hold, from a point's coordinate.
std::int32_t WholeCells(double value, std::int32_t lowest, const char* what) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    // NaN fails the comparison with its own floor, and infinity passes that but fails the upper
    // bound, so the cast below only sees values an int32 holds. A value of 2.5 is refused rather
    // than rounded.
    if (!(value == std::floor(value) && value >= lowest && value <= kMost)) {
        throw ComError(E_INVALIDARG, std::string(what) + " must be a whole number of cells from " +
                                         std::to_string(lowest) + " to " + std::to_string(kMost) + "; it is " +
                                         Number(value) + ".");
    }
    return static_cast<std::int32_t>(value);
}

// What the source says about its grid, read once and checked.
struct SourceDescription {
    // The grid, cell size and cell type, kept together because the reader takes them as one on
    // every Read.
    SourceFrame frame;
    Variant no_data;  // the band's NoDataValue
};

// The no-data value as the band reports it: of the cells' own type for the 64-bit integers, so
// that it compares with them exactly, and a double for every other type. A band without one
// reports a double no cell can hold.
Variant NoDataOf(const RasterSource& source, PixelType type) {
    const std::optional<double> no_data = source.NoData();
    if (type == PixelType::Int64) {
        // The exact integer comes first because a double cannot hold every 64-bit one:
        // 9007199254740993 would come back as 9007199254740992 and no longer equal the cells that
        // carry it.
        if (const std::optional<std::int64_t> exact = source.NoDataAsInt64()) return Variant(*exact);
        // -2^63 to 2^63, the upper end excluded: the whole doubles an Int64 holds.
        if (no_data && std::trunc(*no_data) == *no_data && *no_data >= -0x1p63 && *no_data < 0x1p63) {
            return Variant(static_cast<std::int64_t>(*no_data));
        }
    } else if (type == PixelType::UInt64) {
        if (const std::optional<std::uint64_t> exact = source.NoDataAsUInt64()) return Variant(*exact);
        // A fraction or NaN fails the trunc test, and 2^64 itself is excluded because the cast
        // could not represent it.
        if (no_data && std::trunc(*no_data) == *no_data && *no_data >= 0.0 && *no_data < 0x1p64) {
            return Variant(static_cast<std::uint64_t>(*no_data));
        }
    }
    // A 64-bit type also ends here when its no-data value does not fit the type: -1 on a UInt64
    // band is reported as the double -1.0, which no cell equals.
    return Variant(no_data ? *no_data : UnholdableNoData(type));
}

// Reads the whole description first and then throws ComError for the first fault found, so a
// caller that gets a description back can rely on a positive grid, a finite extent with XMax above
// XMin and YMax above YMin, and a positive, finite cell size.
SourceDescription Describe(const RasterSource& source) {
    SourceDescription d;
    d.frame.grid = GridFrame{source.Width(), source.Height(), source.Extent()};
    d.frame.cell_width = source.CellWidth();
    d.frame.cell_height = source.CellHeight();
    d.frame.cell_type = source.CellType();
    d.no_data = NoDataOf(source, d.frame.cell_type);

    const std::string prefix = "The raster source cannot be used: ";
    if (d.frame.grid.width <= 0 || d.frame.grid.height <= 0) {
        throw ComError(E_INVALIDARG, prefix + "it has " + std::to_string(d.frame.grid.width) + " x " +
                                         std::to_string(d.frame.grid.height) + " cells.");
    }
    if (const std::string fault = ExtentFault(d.frame.grid.extent); !fault.empty()) {
        throw ComError(E_INVALIDARG, prefix + fault + ".");
    }
    // The negated comparison also catches a NaN cell size; infinity is greater than zero, so it
    // needs the tests of its own.
    if (!(d.frame.cell_width > 0.0 && d.frame.cell_height > 0.0) || !std::isfinite(d.frame.cell_width) ||
        !std::isfinite(d.frame.cell_height)) {
        throw ComError(E_INVALIDARG, prefix + "its cell size " + Number(d.frame.cell_width) + " x " +
                                         Number(d.frame.cell_height) + " is not positive.");
    }
    // A byte size of 0 is taken to mean a type that PixelByteSize does not know; no block could be
    // laid out for it.
    if (PixelByteSize(d.frame.cell_type) == 0) {
        throw ComError(E_INVALIDARG, prefix + "its pixel type is unknown.");
    }
    return d;
}

// The band: the source's grid, which narrowing the raster leaves alone.
class Band final : public ComObject<IRasterBand, IRasterProps> {
public:
    // The band shares the description but holds neither the raster nor its source, so a caller may
    // keep it after the raster is gone.
    explicit Band(std::shared_ptr<const SourceDescription> source) : source_(std::move(source)) {}

    std::int32_t Width() override {
        HostCall("IRasterProps.Width");
        return source_->frame.grid.width;
    }
    void PutWidth(std::int32_t) override {
        HostCall("IRasterProps.PutWidth");
        Refuse("Width");
    }
    std::int32_t Height() override {
        HostCall("IRasterProps.Height");
        return source_->frame.grid.height;
    }
    void PutHeight(std::int32_t) override {
        HostCall("IRasterProps.PutHeight");
        Refuse("Height");
    }
    ComPtr<IEnvelope> Extent() override {
        HostCall("IRasterProps.Extent");
        return EnvelopeOf(source_->frame.grid.extent);
    }
    void PutExtent(IEnvelope*) override {
        HostCall("IRasterProps.PutExtent");
        Refuse("Extent");
    }
    Variant NoDataValue() override {
        HostCall("IRasterProps.NoDataValue");
        return source_->no_data;
    }
    ComPtr<IPnt> MeanCellSize() override {
        HostCall("IRasterProps.MeanCellSize");
        return PntOf(source_->frame.cell_width, source_->frame.cell_height);
    }
    platform::PixelType PixelType() override {
        HostCall("IRasterProps.PixelType");
        return source_->frame.cell_type;
    }

private:
    // The setters have to exist because IRasterProps declares them; on a band each one ends here,
    // whatever value was put.
    [[noreturn]] static void Refuse(const char* property) {
        throw ComError(E_FAIL, std::string("A band's ") + property +
                                   " describes its source and cannot be changed; put the raster's " + property +
                                   " instead.");
    }

    std::shared_ptr<const SourceDescription> source_;
};

// The raster: its grid starts as the source's and follows what is put on its properties.
class Raster final : public ComObject<IRaster, IRasterProps, IRasterBandCollection>, public BlockWalks {
public:
    // Members are initialized in the order they are declared, so grid_ copies from the parameter
    // before band_ moves it away. The reader is given *source_, the member, because the source
    // parameter is already empty by then.
    Raster(std::shared_ptr<RasterSource> source, std::shared_ptr<const SourceDescription> description)
        : source_(std::move(source)),
          description_(description),
          grid_(description->frame.grid),
          band_(MakeObject<Band>(std::move(description))),
          reader_(*source_) {}

    ComPtr<IPixelBlock> CreatePixelBlock(IPnt* size) override {
        HostCall("IRaster.CreatePixelBlock");
        if (size == nullptr) throw ComError(E_POINTER, "CreatePixelBlock needs a size point.");
        const std::int32_t columns = WholeCells(size->X(), 1, "The pixel block's width");
        const std::int32_t rows = WholeCells(size->Y(), 1, "The pixel block's height");
        // Running out of memory becomes a ComError, the kind of failure the other methods report;
        // any other exception from NewPixelBlock passes through unchanged.
        try {
            return NewPixelBlock(description_->frame.cell_type, columns, rows);
        } catch (const std::bad_alloc&) {
            throw ComError(E_OUTOFMEMORY, "There is not enough memory for a pixel block.");
        }
    }

    void Read(IPnt* top_left, IPixelBlock* block) override {
        HostCall("IRaster.Read");
        if (top_left == nullptr) throw ComError(E_POINTER, "Read needs the top-left cell as a point.");
        if (block == nullptr) throw ComError(E_POINTER, "Read needs a pixel block to fill.");
        // The reader fills a PixelBlock, not the bare interface, so another implementation of
        // IPixelBlock is refused here.
        auto* ours = dynamic_cast<PixelBlock*>(block);
        if (ours == nullptr) {
            throw ComError(E_INVALIDARG, "Read fills only pixel blocks made by a raster's CreatePixelBlock.");
        }
        // Only the cell type has to match: a block made by another raster of the same type is
        // accepted, and its size need not suit this grid.
        if (ours->CellType() != description_->frame.cell_type) {
            throw ComError(E_INVALIDARG, std::string("A pixel block of ") + PixelTypeName(ours->CellType()) +
                                             " cells cannot hold this raster's " +
                                             PixelTypeName(description_->frame.cell_type) + " cells.");
        }
        // A block may start outside the grid; the cells there read as no data.
        constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
        // With a top-left column of -5, the block's first five columns lie left of the grid and
        // its sixth holds grid column 0.
        const std::int32_t column = WholeCells(top_left->X(), kLeast, "The top-left column");
        const std::int32_t row = WholeCells(top_left->Y(), kLeast, "The top-left row");
        // grid_ goes in as it stands now, so a Width, Height or Extent put since the last Read
        // takes effect with this one, without a new raster.
        reader_.Read(description_->frame, grid_, column, row, *ours, description_->no_data);
    }

    std::int32_t Width() override {
        HostCall("IRasterProps.Width");
        return grid_.width;
    }
    void PutWidth(std::int32_t columns) override {
        HostCall("IRasterProps.PutWidth");
        if (columns <= 0) {
            throw ComError(E_INVALIDARG,
                           "The raster's Width must be at least 1 column; " + std::to_string(columns) + " was put.");
        }
        // The extent stays as it is, so the cells change size: halving 200 columns to 100 over the
        // same extent doubles the mean cell width. Nothing is read until the next Read.
        grid_.width = columns;
    }
    std::int32_t Height() override {
        HostCall("IRasterProps.Height");
        return grid_.height;
    }
    void PutHeight(std::int32_t rows) override {
        HostCall("IRasterProps.PutHeight");
        if (rows <= 0) {
            throw ComError(E_INVALIDARG,
                           "The raster's Height must be at least 1 row; " + std::to_string(rows) + " was put.");
        }
        grid_.height = rows;
    }
    ComPtr<IEnvelope> Extent() override {
        HostCall("IRasterProps.Extent");
        return EnvelopeOf(grid_.extent);
    }
    void PutExtent(IEnvelope* extent) override {
        HostCall("IRasterProps.PutExtent");
        if (extent == nullptr) throw ComError(E_POINTER, "PutExtent needs an envelope.");
        // The corners are copied out and checked before grid_ is touched, so a refused extent
        // leaves the old one in force, and later changes to the caller's envelope do not reach the
        // raster.
        const MapExtent e{extent->XMin(), extent->YMin(), extent->XMax(), extent->YMax()};
        if (const std::string fault = ExtentFault(e); !fault.empty()) {
            throw ComError(E_INVALIDARG, "The raster's Extent cannot be put: " + fault + ".");
        }
        grid_.extent = e;
    }
    Variant NoDataValue() override {
        HostCall("IRasterProps.NoDataValue");
        return description_->no_data;
    }
    // The source's own cell size while the grid is the source's, so that it is not worked out
    // again with the rounding of extent / size; that of the grid put on the raster otherwise.
    ComPtr<IPnt> MeanCellSize() override {
        HostCall("IRasterProps.MeanCellSize");
        if (IsSourceGrid()) return PntOf(description_->frame.cell_width, description_->frame.cell_height);
        // The extent is shared out evenly over the cells: 1000 map units over 250 columns give a
        // cell width of 4.
        return PntOf((grid_.extent.xmax - grid_.extent.xmin) / grid_.width,
                     (grid_.extent.ymax - grid_.extent.ymin) / grid_.height);
    }
    platform::PixelType PixelType() override {
        HostCall("IRasterProps.PixelType");
        return description_->frame.cell_type;
    }

    // PixelBlockCursor finds these two through a cast to BlockWalks and calls them around its
    // walk; they only pass the news on to the reader.
    void StartWalk() noexcept override { reader_.StartWalk(); }
    void EndWalk() noexcept override { reader_.EndWalk(); }

    std::int32_t Count() override {
        HostCall("IRasterBandCollection.Count");
        return 1;
    }
    ComPtr<IRasterBand> Item(std::int32_t index) override {
        HostCall("IRasterBandCollection.Item");
        if (index != 0) {
            throw ComError(E_INVALIDARG,
                           "The raster has one band, band 0; band " + std::to_string(index) + " does not exist.");
        }
        // The same band object is handed out on every call, and the raster keeps its own reference
        // to it.
        return band_;
    }

private:
    // Compares values rather than remembering that something was put, so putting the source's
    // exact size and extent back makes the grid count as the source's again. The doubles must
    // match exactly; a corner off by one rounding step makes it a different grid.
    bool IsSourceGrid() const {
        const GridFrame& own = description_->frame.grid;
        return grid_.width == own.width && grid_.height == own.height && grid_.extent.xmin == own.extent.xmin &&
               grid_.extent.ymin == own.extent.ymin && grid_.extent.xmax == own.extent.xmax &&
               grid_.extent.ymax == own.extent.ymax;
    }

    // Held for the raster's whole life because reader_ was built on a reference to the source.
    std::shared_ptr<RasterSource> source_;
    std::shared_ptr<const SourceDescription> description_;
    GridFrame grid_;
    ComPtr<Band> band_;
    BlockReadAhead reader_;  // last, so that a read ahead ends before anything it reads goes
};

}  // namespace

// The description is finished before source is moved into the Raster, so an unusable source throws
// here and no raster is made. What the source reports about its grid after this point is not asked
// for again by the raster's properties.
ComPtr<IRaster> CreateRaster(std::shared_ptr<RasterSource> source) {
    if (!source) throw ComError(E_POINTER, "A raster needs a source.");
    auto description = std::make_shared<const SourceDescription>(Describe(*source));
    return MakeObject<Raster>(std::move(source), std::move(description));
}

}  // namespace platform
