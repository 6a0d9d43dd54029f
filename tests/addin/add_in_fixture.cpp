/*
 * Supplies the add-in tests with a small raster, a matching view and readable dumps of the dialog,
 * and runs the add-in's life cycle around each test. SetUp requires that the library is not yet
 * loaded, a test then starts or loads the add-in, and TearDown releases it and checks that the
 * library is gone. A reference that outlives its test therefore shows up in that test or at the
 * start of the next one. Mouse helpers forward pixel positions to the tool and hand back its
 * result.
 */
#include "tests/addin/add_in_fixture.h"

#include <dlfcn.h>

#include <sstream>
#include <stdexcept>

#include "command/cls_tallowmere.h"
#include "platform/com/server_libraries.h"

namespace addin_test {

headless::MemoryGrid SmallGrid() {
    headless::MemoryGrid grid;
    grid.columns = 4;
    grid.rows = 3;
    grid.xmin = 500000.0;
    grid.ymin = 6000000.0;
    grid.cell_width = 10.0;
    grid.cell_height = 10.0;
    return grid;
}

// Values run row by row and encode their own position: row 2, column 3 holds 23.5, so a wrong cell
// is recognisable from its number.
std::vector<double> SmallGridValues() {
    const headless::MemoryGrid grid = SmallGrid();
    std::vector<double> values;
    for (std::int32_t row = 0; row < grid.rows; ++row) {
        for (std::int32_t column = 0; column < grid.columns; ++column) values.push_back(row * 10 + column + 0.5);
    }
    return values;
}

// Cuts a window out of the small grid, keeping the values its cells have there. The window is not
// checked against the grid's bounds.
std::shared_ptr<headless::MemoryRasterSource> SmallGridPart(std::int32_t first_row, std::int32_t first_column,
                                                            std::int32_t rows, std::int32_t columns) {
    const headless::MemoryGrid whole = SmallGrid();
    headless::MemoryGrid part = whole;
    part.rows = rows;
    part.columns = columns;
    part.xmin = whole.xmin + first_column * whole.cell_width;
    // Rows count from the top while ymin is the bottom edge, so the rows below the part set the
    // offset: first_row 0 with 1 row gives 6000000 + (3 - 0 - 1) * 10 = 6000020.
    part.ymin = whole.ymin + (whole.rows - first_row - rows) * whole.cell_height;
    std::vector<double> values;
    for (std::int32_t row = first_row; row < first_row + rows; ++row) {
        for (std::int32_t column = first_column; column < first_column + columns; ++column) {
            values.push_back(row * 10 + column + 0.5);
        }
    }
    return headless::MemoryRasterSource::FromValues(part, values);
}

// 50 units across 200 pixels and 30 across 120 both make 0.25 per pixel. The view is as high as
// the small grid but 10 units wider on the right.
host::ViewGeometry QuarterMetreView() { return {200, 120, 500000.0, 6000000.0, 500050.0, 6000030.0}; }

// The texts are paired by axis, both X limits before both Y limits, and expected lists must follow
// that order.
std::vector<std::string> ExtentBoxes(const headless::FormSnapshot& snapshot) {
    return {snapshot.Control("txtXmin").text, snapshot.Control("txtXmax").text, snapshot.Control("txtYmin").text,
            snapshot.Control("txtYmax").text};
}

// Gives one line per control in snapshot order, so two states can be compared as lists and a
// difference points to its control.
std::vector<std::string> VisibleState(const headless::FormSnapshot& snapshot) {
    std::vector<std::string> lines;
    for (const headless::ControlSnapshot& control : snapshot.controls) {
        std::ostringstream line;
        line << control.name;
        if (control.index) line << '(' << *control.index << ')';
        line << (control.enabled ? " enabled" : " disabled") << (control.visible ? " visible" : " hidden")
             << " caption=\"" << control.caption << "\" text=\"" << control.text << "\" list=[";
        for (const std::string& item : control.list) line << '"' << item << "\" ";
        line << "] list_index=" << control.list_index << " value=" << control.value;
        lines.push_back(line.str());
    }
    return lines;
}

bool LibraryLoaded(const std::string& path) {
    // RTLD_NOLOAD keeps the question from loading the library itself: dlopen then gives a handle
    // just when it is already in the process.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    // Gives back the reference this question took; the library stays as loaded as it was.
    static_cast<void>(dlclose(handle));
    return true;
}

void AddInTest::SetUp() {
    ASSERT_FALSE(LibraryLoaded(kLibraryPath)) << "the add-in's library is loaded before the test";
}

void AddInTest::TearDown() {
    // The add-in must go first, since its library cannot count as unused while the add-in still
    // holds objects from it.
    add_in_.reset();
    platform::FreeUnusedLibraries();
    EXPECT_FALSE(LibraryLoaded(kLibraryPath)) << "the add-in's library stayed loaded after the test";
}

host::AddIn& AddInTest::StartAddIn() {
    return add_in_.emplace(kLibraryPath, tallowmere::kClsTallowmere, host_.App().Get());
}

// Unlike StartAddIn, passes no host application to the add-in.
host::AddIn& AddInTest::LoadAddIn() { return add_in_.emplace(kLibraryPath, tallowmere::kClsTallowmere); }

void AddInTest::SelectSmallGrid() {
    host_.SelectRasterLayer("Depth", headless::MemoryRasterSource::FromValues(SmallGrid(), SmallGridValues()));
}

void SmallGridAddInTest::SetUp() {
    // The base check has to run before StartAddIn brings the library in. Layer and view are set up
    // earlier too, so the add-in finds them when it starts.
    AddInTest::SetUp();
    SelectSmallGrid();
    View().SetGeometry(QuarterMetreView());
    StartAddIn();
}

platform::HRESULT AddInTest::Press(Pixel at, std::int32_t button, std::int32_t shift) {
    return Tool().OnMouseDown(button, shift, at.x, at.y);
}

platform::HRESULT AddInTest::Move(Pixel to, std::int32_t button, std::int32_t shift) {
    return Tool().OnMouseMove(button, shift, to.x, to.y);
}

platform::HRESULT AddInTest::Release(Pixel at, std::int32_t button, std::int32_t shift) {
    return Tool().OnMouseUp(button, shift, at.x, at.y);
}

const headless::FormSnapshot& AddInTest::LastShowing() const {
    // Throws instead of asserting, because the function must return a reference and an empty list
    // has no last showing.
    if (Shown().Showings().empty()) throw std::logic_error("the dialog was never shown");
    return Shown().Showings().back().on_show;
}

}  // namespace addin_test
