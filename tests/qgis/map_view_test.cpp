// The canvas as the add-in's active view: pixel-to-map transform and visible extent in the
// selected layer's coordinates, on a canvas in the layer's system, in another, and rotated; and
// the rubber band drawn on it.
#include <gtest/gtest.h>
#include <qgscoordinatetransform.h>
#include <qgsmapcanvas.h>
#include <qgsmaptopixel.h>
#include <qgsproject.h>
#include <qgsrubberband.h>
#include <qgsvectorlayer.h>

#include <QGraphicsScene>

#include <memory>
#include <string>

#include "hosts/qgis/carto/qgis_application.h"
#include "platform/carto/feedback.h"
#include "platform/com/com_error.h"
#include "tests/qgis/qgis_test_support.h"

namespace {

const QgsCoordinateReferenceSystem kUtm31(QStringLiteral("EPSG:32631"));
const QgsCoordinateReferenceSystem kWgs84(QStringLiteral("EPSG:4326"));

// 400 × 300 pixels over 4 km × 3 km of UTM zone 31 north, and the same ground in degrees.
const QgsRectangle kUtmExtent(500000.0, 6000000.0, 504000.0, 6003000.0);

// A view of a layer in UTM zone 31 north on a canvas of 400 × 300 pixels.
class MapViewTest : public testing::Test {
protected:
    void Show(const QgsCoordinateReferenceSystem& canvas_crs, double rotation) {
        // A transformed rectangle comes out with slightly bent sides, so the canvas is given the
        // box around them and shows at least the ground of kUtmExtent.
        QgsRectangle extent = kUtmExtent;
        if (canvas_crs != kUtm31) {
            extent = QgsCoordinateTransform(kUtm31, canvas_crs, QgsProject::instance()->transformContext())
                         .transformBoundingBox(kUtmExtent);
        }
        canvas_ = qgis_test::Canvas(400, 300, canvas_crs, extent);
        canvas_->setRotation(rotation);
        Attach();
    }

    // The application over canvas_, with selected_ as QGIS's current layer.
    void Attach() {
        // The context gets a bare pointer, and canvas_ stays the owner, so a test that replaces
        // canvas_ has to call Attach again. The layer is read through the lambda at each call, so
        // setting selected_ takes effect without that.
        qgishost::QgisContext context;
        context.canvas = canvas_.get();
        context.current_layer = [this]() -> QgsMapLayer* { return selected_; };
        application_ = platform::MakeObject<qgishost::Application>(std::move(context));
    }

    platform::ComPtr<platform::IActiveView> View() const {
        return application_->Document().As<platform::IMxDocument>()->ActiveView();
    }

    QgsPointXY MapPoint(int x, int y) const {
        // The pixel goes through the interfaces the add-in uses, view to screen display to
        // transformation, and the answer is in the selected layer's system.
        const platform::ComPtr<platform::IPoint> point =
            View()->ScreenDisplay()->DisplayTransformation()->ToMapPoint(x, y);
        return {point->X(), point->Y()};
    }

    // Where a point of the layer's system is drawn on the canvas, in pixels.
    QgsPointXY PixelOf(const QgsPointXY& layer_point) const {
        // Works from the canvas's own settings and never asks the view, so it is an independent
        // inverse to check MapPoint against. The order is layer system to canvas system, then
        // canvas system to pixels.
        const QgsCoordinateTransform to_canvas(layer_.crs(), canvas_->mapSettings().destinationCrs(),
                                               QgsProject::instance()->transformContext());
        return canvas_->mapSettings().mapToPixel().transform(to_canvas.transform(layer_point));
    }

    QgsRectangle Extent() const {
        const platform::ComPtr<platform::IEnvelope> extent = View()->Extent();
        // An empty envelope becomes a default rectangle without its corners being read.
        return extent->IsEmpty() ? QgsRectangle()
                                 : QgsRectangle(extent->XMin(), extent->YMin(), extent->XMax(), extent->YMax());
    }

    // No features are added, since the tests need only the layer's coordinate system.
    QgsVectorLayer layer_{QStringLiteral("Polygon?crs=EPSG:32631"), QStringLiteral("zone 31"),
                          QStringLiteral("memory")};
    QgsMapLayer* selected_ = &layer_;
    std::unique_ptr<QgsMapCanvas> canvas_;
    // Declared last so that it is destroyed first, while the canvas and the layer it points to
    // still exist.
    platform::ComPtr<qgishost::Application> application_;
};

TEST_F(MapViewTest, CanvasInTheLayersSystemGivesItsOwnCoordinates) {
    Show(kUtm31, 0.0);
    // One pixel is 4000 m / 400 = 10 m, and pixel rows count downwards from the northern edge.
    // Pixel (13, 250) is therefore 500000 + 130 east and 6003000 - 2500 = 6000500 north.
    EXPECT_EQ(MapPoint(0, 0), QgsPointXY(500000.0, 6003000.0));
    EXPECT_EQ(MapPoint(400, 300), QgsPointXY(504000.0, 6000000.0));
    EXPECT_EQ(MapPoint(13, 250), QgsPointXY(500130.0, 6000500.0));
    EXPECT_EQ(Extent(), canvas_->extent());
    // This holds exactly because the extent has the canvas's own 4:3 shape; QGIS widens an extent
    // of another shape to fill the canvas.
    EXPECT_EQ(Extent(), kUtmExtent);
}

struct ViewCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ between cases.
    const char* name;
    bool canvas_in_degrees;
    double rotation;
};

class TransformedViewTest : public MapViewTest, public testing::WithParamInterface<ViewCase> {};

// Every pixel's map point, drawn back on the canvas, lands on that pixel; and the visible extent
// bounds the map points of the whole canvas edge, as tightly as the edge is sampled.
TEST_P(TransformedViewTest, MapPointsLieUnderTheirPixelsInTheLayersSystem) {
    Show(GetParam().canvas_in_degrees ? kWgs84 : kUtm31, GetParam().rotation);
    QgsRectangle edge;
    // Starts the rectangle inside out, so that the first point combined with it sets all four
    // sides.
    edge.setMinimal();
    // Steps of 50 reach both ends, giving 9 × 7 = 63 pixels, of which 28 lie on the canvas edge.
    for (int x = 0; x <= 400; x += 50) {
        for (int y = 0; y <= 300; y += 50) {
            const QgsPointXY point = MapPoint(x, y);
            // The margin leaves room for what rotation uncovers: at 30 degrees the half width
            // grows from 2000 m to 2000 cos 30 + 1500 sin 30, about 2482 m. A point left in
            // degrees, near (3, 54), would still fail.
            EXPECT_TRUE(kUtmExtent.buffered(3000.0).contains(point)) << point.toString().toStdString();
            const QgsPointXY pixel = PixelOf(point);
            EXPECT_NEAR(pixel.x(), x, 1e-6);
            EXPECT_NEAR(pixel.y(), y, 1e-6);
            if (x == 0 || x == 400 || y == 0 || y == 300) edge.combineExtentWith(point);
        }
    }
    const QgsRectangle extent = Extent();
    // The two checks bound the extent from both sides, in metres. It must cover each sampled edge
    // point, and may reach at most 15 m past them, as a bent edge can peak between two samples.
    EXPECT_TRUE(extent.buffered(1e-6).contains(edge)) << extent.toString().toStdString();
    EXPECT_TRUE(edge.buffered(15.0).contains(extent)) << extent.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Views, TransformedViewTest,
                         testing::Values(ViewCase{"rotated", false, 30.0}, ViewCase{"canvas_in_degrees", true, 0.0},
                                         ViewCase{"canvas_in_degrees_rotated", true, -75.0}),
                         [](const testing::TestParamInfo<ViewCase>& param) { return param.param.name; });

TEST_F(MapViewTest, WithoutASelectedLayerTheCanvasCoordinatesAreTaken) {
    Show(kWgs84, 0.0);
    selected_ = nullptr;
    // The expected point is in degrees, straight from the canvas. With no layer there is no system
    // to convert to, so exact equality can be asked for.
    const QgsPointXY canvas_point = canvas_->mapSettings().mapToPixel().toMapCoordinates(120, 80);
    EXPECT_EQ(MapPoint(120, 80), canvas_point);
    EXPECT_EQ(Extent(), canvas_->extent());
}

TEST_F(MapViewTest, ACanvasThatShowsNothingHasAnEmptyExtent) {
    // This canvas has been given no size, system or extent. Show is not used, so Attach has to
    // build the application here.
    canvas_ = std::make_unique<QgsMapCanvas>();
    Attach();
    EXPECT_TRUE(View()->Extent()->IsEmpty());
}

TEST_F(MapViewTest, AGoneCanvasIsAFailureOfTheCall) {
    Show(kUtm31, 0.0);
    // The application outlives its canvas here, and both calls must notice that and raise an error
    // instead of reaching into the destroyed widget.
    canvas_.reset();
    EXPECT_THROW(View()->Extent(), platform::ComError);
    EXPECT_THROW(MapPoint(1, 1), platform::ComError);
}

int RubberBandsOn(const QgsMapCanvas& canvas) {
    int bands = 0;
    // The scene also holds the canvas's other items, so the cast picks out the bands. Hidden or
    // empty bands count too, as items() lists them all.
    for (QGraphicsItem* item : canvas.scene()->items()) bands += dynamic_cast<QgsRubberBand*>(item) != nullptr ? 1 : 0;
    return bands;
}

class RubberBandTest : public MapViewTest, public testing::WithParamInterface<bool> {};

// The platform's feedback drawn through the view's screen display, as the tool drives it.
TEST_P(RubberBandTest, FollowsTheFreeCornerInTheLayersCoordinatesAndGoesWithItsDisplay) {
    Show(GetParam() ? kWgs84 : kUtm31, 0.0);
    // The concrete display is needed to look at the QGIS band it holds, while the feedback below
    // is given the interface.
    qgishost::ScreenDisplay& display = application_->Map().View().Display();
    const platform::ComPtr<platform::INewEnvelopeFeedback> band = platform::NewNewEnvelopeFeedback();
    band->PutDisplay(View()->ScreenDisplay().Get());
    // One point object serves both corners. It is changed after Start, so the XMin of 501000 at
    // the end shows that Start kept the coordinates rather than the object.
    const platform::ComPtr<platform::IPoint> corner = platform::NewPoint();
    corner->PutCoords(501000.0, 6001000.0);
    band->Start(corner.Get());
    corner->PutCoords(502500.0, 6002200.0);
    band->MoveTo(corner.Get());

    ASSERT_NE(display.RubberBand(), nullptr);
    EXPECT_EQ(RubberBandsOn(*canvas_), 1);
    const QgsGeometry drawn = display.RubberBand()->asGeometry();
    // The band is drawn in the canvas's system, so its vertices are carried back before being
    // compared in metres.
    const QgsCoordinateTransform to_layer(canvas_->mapSettings().destinationCrs(), kUtm31,
                                          QgsProject::instance()->transformContext());
    const QgsRectangle rectangle(501000.0, 6001000.0, 502500.0, 6002200.0);
    QgsRectangle bounds;
    bounds.setMinimal();
    int vertices = 0;
    for (auto vertex = drawn.vertices_begin(); vertex != drawn.vertices_end(); ++vertex, ++vertices) {
        const QgsPointXY point = to_layer.transform(QgsPointXY(*vertex));
        // Distance to the nearest of the four side lines. A vertex at (502000, 6001000) gives
        // min(1000, 500, 0, 1200) = 0, while the middle of the rectangle would give 600 and fail.
        const double off_edge =
            std::min({std::abs(point.x() - rectangle.xMinimum()), std::abs(point.x() - rectangle.xMaximum()),
                      std::abs(point.y() - rectangle.yMinimum()), std::abs(point.y() - rectangle.yMaximum())});
        EXPECT_LT(off_edge, 1e-5) << point.toString().toStdString();
        bounds.combineExtentWith(point);
    }
    // Lying on a side line does not show how far the outline reaches, so the western and northern
    // limits are compared as well.
    EXPECT_LT(std::abs(bounds.xMinimum() - rectangle.xMinimum()) + std::abs(bounds.yMaximum() - rectangle.yMaximum()),
              1e-5);
    // In another system the edges are followed point by point, since they may come out curved.
    EXPECT_GT(vertices, GetParam() ? 100 : 4);

    const platform::ComPtr<platform::IEnvelope> stopped = band->Stop();
    EXPECT_EQ(stopped->XMin(), 501000.0);
    EXPECT_EQ(stopped->YMax(), 6002200.0);
    // Stop empties the band but leaves the object with the display, so it can still be asked for
    // its geometry.
    EXPECT_TRUE(display.RubberBand()->asGeometry().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Canvases, RubberBandTest, testing::Bool(), [](const testing::TestParamInfo<bool>& param) {
    return std::string(param.param ? "canvas_in_degrees" : "canvas_in_the_layers_system");
});

TEST_F(MapViewTest, TheRubberBandLeavesTheCanvasWithTheLastReferenceToItsDisplay) {
    Show(kUtm31, 0.0);
    {
        const platform::ComPtr<platform::IScreenDisplay> display = View()->ScreenDisplay();
        // From here the local reference alone keeps the display, which must still be able to draw
        // without the application.
        application_ = nullptr;
        display->DrawRubberBand(501000.0, 6001000.0, 502000.0, 6002000.0);
        EXPECT_EQ(RubberBandsOn(*canvas_), 1);
    }
    // The canvas is still alive, so the band can have gone only because releasing the display
    // removed it from the scene.
    EXPECT_EQ(RubberBandsOn(*canvas_), 0);
}

}  // namespace
