/*
 * Exercises the envelope, point and pnt objects through their COM-style interfaces. Envelopes and
 * points begin empty and become usable once all their coordinates are set, whereas a pnt starts at
 * the origin and is no geometry at all. Interface casts with As and Is show which views an object
 * offers and that they share one state. The final test runs the members through a helper that
 * checks the call name each one announces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"
#include "platform/geometry/point.h"
#include "tests/support/announced_calls.h"

namespace {

using platform::ComPtr;

TEST(Envelope, StartsEmptyWithNaNSize) {
    ComPtr<platform::IEnvelope> envelope = platform::NewEnvelope();
    EXPECT_TRUE(envelope->IsEmpty());
    // NaN equals nothing, itself included, so an empty envelope's size has to be tested with
    // isnan.
    EXPECT_TRUE(std::isnan(envelope->Width()));
    EXPECT_TRUE(std::isnan(envelope->Height()));
}

TEST(Envelope, BecomesNonEmptyOnlyOnceAllFourCornersAreSet) {
    ComPtr<platform::IEnvelope> envelope = platform::NewEnvelope();
    envelope->PutXMin(1025);
    envelope->PutXMax(1100);
    envelope->PutYMin(5000);
    // Three of the four bounds are set. The height still lacks its maximum, so it stays NaN until
    // PutYMax arrives.
    EXPECT_TRUE(envelope->IsEmpty());
    EXPECT_TRUE(std::isnan(envelope->Height()));
    envelope->PutYMax(5075);
    EXPECT_FALSE(envelope->IsEmpty());
    // 1100 - 1025 and 5075 - 5000 both give 75.
    EXPECT_DOUBLE_EQ(envelope->Width(), 75.0);
    EXPECT_DOUBLE_EQ(envelope->Height(), 75.0);
}

TEST(Envelope, PutCoordsTakesMinimaBeforeMaxima) {
    ComPtr<platform::IEnvelope> envelope = platform::NewEnvelope();
    // Four different values make a swapped argument show: the order is XMin, YMin, XMax, YMax, not
    // one axis after the other.
    envelope->PutCoords(1, 2, 4, 8);
    EXPECT_EQ(envelope->XMin(), 1.0);
    EXPECT_EQ(envelope->YMin(), 2.0);
    EXPECT_EQ(envelope->XMax(), 4.0);
    EXPECT_EQ(envelope->YMax(), 8.0);
    envelope->SetEmpty();
    EXPECT_TRUE(envelope->IsEmpty());
    EXPECT_TRUE(std::isnan(envelope->Width()));
}

TEST(Envelope, AnswersAsAGeometry) {
    ComPtr<platform::IEnvelope> envelope = platform::NewEnvelope();
    ComPtr<platform::IGeometry> geometry = envelope.As<platform::IGeometry>();
    // The coordinates are put through the envelope pointer after the cast, so the geometry pointer
    // sees them only if both reach the same object.
    envelope->PutCoords(0, 0, 1, 1);
    EXPECT_FALSE(geometry->IsEmpty());
    EXPECT_TRUE(platform::SameObject(envelope, geometry));
    EXPECT_FALSE(envelope.Is<platform::IPoint>());
}

TEST(Point, IsEmptyUntilBothCoordinatesAreSet) {
    ComPtr<platform::IPoint> point = platform::NewPoint();
    EXPECT_TRUE(point->IsEmpty());
    point->PutX(3);
    // One coordinate is not enough: X is 3 here, but the point still counts as empty.
    EXPECT_TRUE(point->IsEmpty());
    point->PutY(4);
    EXPECT_FALSE(point->IsEmpty());
    point->PutCoords(-1.5, 2.5);
    EXPECT_EQ(point->X(), -1.5);
    EXPECT_EQ(point->Y(), 2.5);
    // Emptying through the base interface must show through IPoint as well.
    point.As<platform::IGeometry>()->SetEmpty();
    EXPECT_TRUE(point->IsEmpty());
}

TEST(DblPnt, StartsAtOriginAndTakesCoordinates) {
    ComPtr<platform::IPnt> pnt = platform::NewDblPnt();
    // Zero coordinates here are real values, unlike a new point, which reports itself empty.
    EXPECT_EQ(pnt->X(), 0.0);
    EXPECT_EQ(pnt->Y(), 0.0);
    pnt->SetCoords(2500, 1001);
    EXPECT_EQ(pnt->X(), 2500.0);
    EXPECT_EQ(pnt->Y(), 1001.0);
    EXPECT_FALSE(pnt.Is<platform::IGeometry>());
}

TEST(GeometryClasses, HaveDistinctClassIdentifiers) {
    EXPECT_NE(platform::Envelope::clsid, platform::Point::clsid);
    EXPECT_NE(platform::Envelope::clsid, platform::DblPnt::clsid);
    EXPECT_NE(platform::Point::clsid, platform::DblPnt::clsid);
    // The progids are C strings, so EXPECT_STREQ compares their characters; EXPECT_EQ would
    // compare addresses.
    EXPECT_STREQ(platform::Envelope::progid, "Platform.Envelope");
    EXPECT_STREQ(platform::Point::progid, "Platform.Point");
    EXPECT_STREQ(platform::DblPnt::progid, "Platform.DblPnt");
}

TEST(GeometryMembers, EachAnnouncesItselfAndCanBeMadeToFail) {
    ComPtr<platform::IEnvelope> envelope = platform::NewEnvelope();
    ComPtr<platform::IPoint> point = platform::NewPoint();
    ComPtr<platform::IPnt> pnt = platform::NewDblPnt();
    // Each pair holds the expected call name and a lambda making that call. IsEmpty and SetEmpty
    // are announced under IGeometry, where they belong, even when called on an envelope or a
    // point. The lambdas share three objects, so a call added here should work whatever state the
    // earlier ones leave.
    support::ExpectEachAnnouncesItsCall({
        {"IGeometry.IsEmpty", [&] { envelope->IsEmpty(); }},
        {"IGeometry.SetEmpty", [&] { envelope->SetEmpty(); }},
        {"IEnvelope.XMin", [&] { envelope->XMin(); }},
        {"IEnvelope.PutXMin", [&] { envelope->PutXMin(0); }},
        {"IEnvelope.XMax", [&] { envelope->XMax(); }},
        {"IEnvelope.PutXMax", [&] { envelope->PutXMax(0); }},
        {"IEnvelope.YMin", [&] { envelope->YMin(); }},
        {"IEnvelope.PutYMin", [&] { envelope->PutYMin(0); }},
        {"IEnvelope.YMax", [&] { envelope->YMax(); }},
        {"IEnvelope.PutYMax", [&] { envelope->PutYMax(0); }},
        {"IEnvelope.Width", [&] { envelope->Width(); }},
        {"IEnvelope.Height", [&] { envelope->Height(); }},
        {"IEnvelope.PutCoords", [&] { envelope->PutCoords(0, 0, 1, 1); }},
        {"IGeometry.IsEmpty", [&] { point->IsEmpty(); }},
        {"IGeometry.SetEmpty", [&] { point->SetEmpty(); }},
        {"IPoint.X", [&] { point->X(); }},
        {"IPoint.PutX", [&] { point->PutX(0); }},
        {"IPoint.Y", [&] { point->Y(); }},
        {"IPoint.PutY", [&] { point->PutY(0); }},
        {"IPoint.PutCoords", [&] { point->PutCoords(0, 0); }},
        {"IPnt.X", [&] { pnt->X(); }},
        {"IPnt.PutX", [&] { pnt->PutX(0); }},
        {"IPnt.Y", [&] { pnt->Y(); }},
        {"IPnt.PutY", [&] { pnt->PutY(0); }},
        {"IPnt.SetCoords", [&] { pnt->SetCoords(0, 0); }},
    });
}

}  // namespace
