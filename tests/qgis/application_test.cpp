// The QGIS-backed application as the add-in reaches it: QGIS's current layer as the selected
// layer, of the kind the add-in tells apart, and the main window's handle.
#include <gtest/gtest.h>
#include <qgsmapcanvas.h>
#include <qgsrasterlayer.h>
#include <qgsvectorlayer.h>

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/qgis/carto/qgis_application.h"
#include "hosts/qgis/carto/window_handles.h"
#include "hosts/qgis/plugin/export_steps.h"
#include "platform/com/com_error.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/raster/raster_props.h"
#include "tests/platform/forms/test_form.h"
#include "tests/qgis/qgis_test_support.h"
#include "tests/support/files.h"
#include "tests/support/raised_error.h"

namespace {

// Stands in for QGIS with a real canvas, a raster layer on a file, a point layer in memory and a
// plain widget as main window. A test chooses the current layer by setting current_.
class ApplicationTest : public testing::Test {
protected:
    ApplicationTest() {
        // The file must be written before the layer is opened on it.
        support::WriteGeoTiff(Raster(), qgis_test::Raster(3, 2, GDT_Float32, {1, 2, 3, 4, 5, 6}));
        raster_ = qgis_test::GdalLayer(Raster(), "Depth");
        qgishost::QgisContext context;
        context.canvas = &canvas_;
        // Captures the fixture, not a layer, so the application sees whatever current_ holds at
        // the moment it asks; changing current_ needs no further notice.
        context.current_layer = [this] { return current_; };
        context.window_handle = windows_.HandleOf(&main_window_);
        application_ = platform::MakeObject<qgishost::Application>(std::move(context));
    }

    std::string Raster() const { return (folder_.Path() / "depth.tif").string(); }
    platform::ComPtr<platform::ILayer> Selected() const {
        return application_->Document().As<platform::IMxDocument>()->SelectedLayer();
    }

    // Members are destroyed in reverse order: the application goes first, before the canvas,
    // window and handles its context was built from, and the folder goes last, after the layer
    // that reads a file in it.
    const support::ScratchFolder folder_;
    std::unique_ptr<QgsRasterLayer> raster_;
    QgsVectorLayer wells_{QStringLiteral("Point?crs=EPSG:32631"), QStringLiteral("Wells"), QStringLiteral("memory")};
    QgsMapLayer* current_ = nullptr;
    QgsMapCanvas canvas_;
    QWidget main_window_;
    qgishost::WindowHandles windows_;
    platform::ComPtr<qgishost::Application> application_;
};

TEST_F(ApplicationTest, TheSelectedLayerIsQgissCurrentLayerOfTheKindItIs) {
    // With no current layer the selection is a null pointer, not an error.
    EXPECT_FALSE(Selected());

    current_ = &wells_;
    const platform::ComPtr<platform::ILayer> wells = Selected();
    ASSERT_TRUE(wells);
    EXPECT_EQ(wells->Name(), "Wells");
    EXPECT_FALSE(wells.Is<platform::IRasterLayer>());

    current_ = raster_.get();
    const platform::ComPtr<platform::IRasterLayer> depth = Selected().As<platform::IRasterLayer>();
    EXPECT_EQ(depth->Name(), "Depth");
    const platform::ComPtr<platform::IRaster> raster = depth->Raster();
    EXPECT_EQ(raster.As<platform::IRasterProps>()->Width(), 3);
    // The raster an export narrows stays the layer's until the export gives it back.
    EXPECT_TRUE(platform::SameObject(depth->Raster(), raster));
}

TEST_F(ApplicationTest, ALayerRemovedFromTheProjectFailsItsCalls) {
    current_ = raster_.get();
    const platform::ComPtr<platform::IRasterLayer> depth = Selected().As<platform::IRasterLayer>();
    current_ = nullptr;
    raster_.reset();
    const std::optional<platform::ComError> error = support::RaisedError([&] { static_cast<void>(depth->Raster()); });
    ASSERT_TRUE(error) << "the raster of a removed layer was read";
    EXPECT_EQ(error->Description(), "The layer has been removed from the project.");
    EXPECT_THROW(static_cast<void>(depth->Name()), platform::ComError);
}

// The document leads back to its application, and to none once the application has gone: the two
// do not keep each other alive.
TEST_F(ApplicationTest, TheDocumentsParentIsTheApplicationWhileItLives) {
    const platform::ComPtr<platform::IDocument> document = application_->Document();
    EXPECT_TRUE(platform::SameObject(document->Parent(), application_));
    // Drops the fixture's reference while `document` is still held. If the document owned its
    // application, Parent would still give one here.
    application_ = nullptr;
    EXPECT_FALSE(document->Parent());
}

// The dialog's format box, as the export dialog names it.
class FormatForm final : public platform::Form {
public:
    platform::ControlSlot<platform::ComboBox> comboDataType{*this};

private:
    void Design() override { Create(comboDataType, {.name = "comboDataType"}); }
};

// The steps of the progress dialog's whole-job bar, worked out when the save dialog is answered:
// a column each for the ZMAP formats, a row each for GXF, of the raster as the add-in has left it
// (narrowed to a subset's window or whole); none without a format box or a raster layer.
TEST_F(ApplicationTest, TheStepsOfAnExportAreTheColumnsOrRowsItWalks) {
    FormatForm dialog;
    struct StepsCase {
        const char* format;
        std::int32_t narrowed_width, narrowed_height;  // 0: the whole raster of 3 x 2
        std::int64_t steps;
    };
    const std::vector<StepsCase> cases{
        {"ZMAP GRID", 0, 0, 3}, {"ZMAP XYZ", 0, 0, 3},  {"GXF ASCII", 0, 0, 2},
        {"ZMAP GRID", 7, 5, 7}, {"GXF ASCII", 7, 5, 5},
    };
    current_ = raster_.get();
    const auto props = Selected().As<platform::IRasterLayer>()->Raster().As<platform::IRasterProps>();
    for (const StepsCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + (c.narrowed_width > 0 ? ", narrowed" : ""));
        props->PutWidth(c.narrowed_width > 0 ? c.narrowed_width : 3);
        props->PutHeight(c.narrowed_height > 0 ? c.narrowed_height : 2);
        dialog.comboDataType->PutText(c.format);
        EXPECT_EQ(qgishost::ExportSteps(dialog, *application_), c.steps);
    }
    current_ = &wells_;
    EXPECT_EQ(qgishost::ExportSteps(dialog, *application_), 0);
    current_ = nullptr;
    EXPECT_EQ(qgishost::ExportSteps(dialog, *application_), 0);
    forms_test::TestForm no_format_box;
    current_ = raster_.get();
    EXPECT_EQ(qgishost::ExportSteps(no_format_box, *application_), 0);
    dialog.Unload();
}

TEST_F(ApplicationTest, ItsWindowHandleNamesQgissMainWindow) {
    // Zero stands for no window, so a real window must get another number. Asking again for the
    // same widget gives the same handle.
    const std::int32_t handle = application_->hWnd();
    EXPECT_NE(handle, 0);
    EXPECT_EQ(windows_.WindowOf(handle), &main_window_);
    EXPECT_EQ(windows_.HandleOf(&main_window_), handle);
    EXPECT_EQ(windows_.WindowOf(0), nullptr);
    EXPECT_EQ(windows_.WindowOf(handle + 1), nullptr);
    {
        QWidget gone;
        const std::int32_t other = windows_.HandleOf(&gone);
        EXPECT_NE(other, handle);
        EXPECT_EQ(windows_.WindowOf(other), &gone);
    }
    // Holds whether or not the widget of the inner block was given this number: a handle never
    // issued and one whose widget has been destroyed both lead to no window.
    EXPECT_EQ(windows_.WindowOf(handle + 1), nullptr);
}

}  // namespace
