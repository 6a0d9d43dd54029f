#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/add_in.h"
#include "hosts/common/map_view.h"
#include "hosts/headless/forms/form_snapshot.h"
#include "hosts/headless/forms/shown_form.h"
#include "hosts/headless/host.h"
#include "hosts/headless/raster/memory_raster_source.h"

namespace addin_test {

// The add-in's library as the build made it; the tests reach it only through its entry points.
inline const std::string kLibraryPath = TALLOWMERE_LIBRARY_PATH;

// A point of the map view in device pixels.
struct Pixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Four columns and three rows of 10 m cells with their lower-left corner at (500000, 6000000);
// the cell of row r (from the top) and column c holds r * 10 + c + 0.5.
headless::MemoryGrid SmallGrid();
std::vector<double> SmallGridValues();
// The cells of rows `first_row`.. and columns `first_column`.. of the small grid, `rows` by
// `columns`, as a grid of their own at the same place on the map.
std::shared_ptr<headless::MemoryRasterSource> SmallGridPart(std::int32_t first_row, std::int32_t first_column,
                                                            std::int32_t rows, std::int32_t columns);

// The view that shows the small grid's first 50 × 30 m at a quarter of a metre per pixel:
// 200 × 120 pixels from (500000, 6000000) to (500050, 6000030).
host::ViewGeometry QuarterMetreView();

// The texts of the four extent boxes: XMin, XMax, YMin, YMax.
std::vector<std::string> ExtentBoxes(const headless::FormSnapshot& snapshot);

// The state a person sees of every control, one line per control, for comparing whole showings.
std::vector<std::string> VisibleState(const headless::FormSnapshot& snapshot);

// Whether the process has the shared library at `path` loaded, asked without loading it.
bool LibraryLoaded(const std::string& path);

// One headless host with the add-in's button loaded into it as a host loads it. Every test starts
// with the library unloaded and ends by releasing what it made and freeing unused libraries,
// which must unload the library again, so that each test meets a freshly loaded library with a
// new shared dialog.
class AddInTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the library, creates the button and hands it the host application.
    host::AddIn& StartAddIn();
    // The same without OnCreate.
    host::AddIn& LoadAddIn();
    platform::ICommand& Command() { return add_in_->Command(); }
    platform::ITool& Tool() { return add_in_->Tool(); }

    // Adds the small grid as the layer "Depth" and highlights it.
    void SelectSmallGrid();

    // The mouse on the map, with the left button and no shift key unless told.
    platform::HRESULT Press(Pixel at, std::int32_t button = 1, std::int32_t shift = 0);
    platform::HRESULT Move(Pixel to, std::int32_t button = 1, std::int32_t shift = 0);
    platform::HRESULT Release(Pixel at, std::int32_t button = 1, std::int32_t shift = 0);

    host::ActiveView& View() { return host_.Map().View(); }
    const headless::FormsRecorder& Shown() const { return host_.Shown(); }
    // The state of the dialog as its last showing began.
    const headless::FormSnapshot& LastShowing() const;

    headless::Host host_;
    std::optional<host::AddIn> add_in_;
};

// The add-in started over the small grid, selected as the layer "Depth", in the quarter-metre view.
class SmallGridAddInTest : public AddInTest {
protected:
    void SetUp() override;
};

}  // namespace addin_test
