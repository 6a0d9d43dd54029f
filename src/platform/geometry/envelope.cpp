/*
 * Stores four coordinates and uses NaN for one that is not set, so emptiness follows from the
 * values and needs no separate flag. Setters keep what they are given, without sorting or checking
 * it.
 */
#include "platform/geometry/envelope.h"

#include <cmath>

#include "platform/com/host_call.h"

namespace platform {

bool Envelope::IsEmpty() {
    HostCall("IGeometry.IsEmpty");
    // One NaN is enough: with three coordinates set the envelope is still empty, and putting NaN
    // into one empties it again.
    return std::isnan(xmin_) || std::isnan(ymin_) || std::isnan(xmax_) || std::isnan(ymax_);
}

void Envelope::SetEmpty() {
    HostCall("IGeometry.SetEmpty");
    xmin_ = ymin_ = xmax_ = ymax_ = kUnset;
}

double Envelope::XMin() {
    HostCall("IEnvelope.XMin");
    return xmin_;
}

void Envelope::PutXMin(double value) {
    HostCall("IEnvelope.PutXMin");
    xmin_ = value;
}

double Envelope::XMax() {
    HostCall("IEnvelope.XMax");
    return xmax_;
}

void Envelope::PutXMax(double value) {
    HostCall("IEnvelope.PutXMax");
    xmax_ = value;
}

double Envelope::YMin() {
    HostCall("IEnvelope.YMin");
    return ymin_;
}

void Envelope::PutYMin(double value) {
    HostCall("IEnvelope.PutYMin");
    ymin_ = value;
}

double Envelope::YMax() {
    HostCall("IEnvelope.YMax");
    return ymax_;
}

void Envelope::PutYMax(double value) {
    HostCall("IEnvelope.PutYMax");
    ymax_ = value;
}

double Envelope::Width() {
    HostCall("IEnvelope.Width");
    // Needs only the two X values, so it can be a number while a missing Y still leaves the
    // envelope empty.
    return xmax_ - xmin_;
}

double Envelope::Height() {
    HostCall("IEnvelope.Height");
    return ymax_ - ymin_;
}

void Envelope::PutCoords(double xmin, double ymin, double xmax, double ymax) {
    HostCall("IEnvelope.PutCoords");
    xmin_ = xmin;
    ymin_ = ymin;
    xmax_ = xmax;
    ymax_ = ymax;
}

ComPtr<IEnvelope> NewEnvelope() { return MakeObject<Envelope>(); }

}  // namespace platform
