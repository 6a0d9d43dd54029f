#include "command/cls_tallowmere.h"

#include <string>

#include "dialog/frm_tallowmere.h"
#include "platform/com/class_table.h"
#include "platform/forms/msg_box.h"

namespace tallowmere {
namespace {

using platform::ComPtr;

void ShowToolErrorReport(const std::string& description) noexcept {
    try {
        platform::MsgBox("An error has occured within the Export Tool.\r\rError Details : " + description,
                         platform::kMsgBoxExclamation, "Error");
    } catch (...) {
        // Nothing is left to show the failure with.
    }
}

// Runs the steps of a mouse event under the tool's error report: a failure is shown, then the
// event returns success to the host.
template <class Steps, class AfterFailure>
platform::HRESULT UnderToolErrorReport(Steps&& steps, AfterFailure&& after_failure) noexcept {
    try {
        steps();
    } catch (const platform::ComError& error) {
        ShowToolErrorReport(error.Description());
        after_failure();
    } catch (const std::exception& error) {
        ShowToolErrorReport(error.what());
        after_failure();
    }
    return platform::S_OK;
}

// A rectangle is worth writing when it has an area and is more than a millionth of the view's
// visible extent in both directions; an undefined width or height is not.
bool WorthWriting(platform::IEnvelope* rectangle, platform::IActiveView& view) {
    if (rectangle == nullptr) return false;
    const double width = rectangle->Width();
    const double height = rectangle->Height();
    if (!(width > 0.0 && height > 0.0)) return false;
    ComPtr<platform::IEnvelope> visible = view.Extent();
    if (visible->IsEmpty()) return false;
    return visible->Width() / 1000000.0 < width && visible->Height() / 1000000.0 < height;
}

}  // namespace

platform::HRESULT clsTallowmere::Cursor(std::int32_t* value) { return Answer(value, 0); }
platform::HRESULT clsTallowmere::OnDblClick() { return platform::S_OK; }
platform::HRESULT clsTallowmere::OnKeyDown(std::int32_t, std::int32_t) { return platform::S_OK; }
platform::HRESULT clsTallowmere::OnKeyUp(std::int32_t, std::int32_t) { return platform::S_OK; }
platform::HRESULT clsTallowmere::OnContextMenu(std::int32_t, std::int32_t, bool* handled) {
    return Answer(handled, false);
}
platform::HRESULT clsTallowmere::Refresh(std::int32_t) { return platform::S_OK; }
platform::HRESULT clsTallowmere::Deactivate(bool* may_deactivate) { return Answer(may_deactivate, true); }

// Mouse buttons and shift keys all act alike, so neither is read.
platform::HRESULT clsTallowmere::OnMouseDown(std::int32_t, std::int32_t, std::int32_t x, std::int32_t y) {
    return UnderToolErrorReport([&] { ITool_OnMouseDown(x, y); }, [] {});
}

platform::HRESULT clsTallowmere::OnMouseMove(std::int32_t, std::int32_t, std::int32_t x, std::int32_t y) {
    if (!m_pFeedback) return platform::S_OK;
    return UnderToolErrorReport([&] { ITool_OnMouseMove(x, y); }, [] {});
}

// The position of the release is not read: the rectangle comes from the rubber band.
platform::HRESULT clsTallowmere::OnMouseUp(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    ComPtr<platform::ILayer> layer;
    const platform::HRESULT found = platform::HresultOf([&] {
        m_pMxDoc = m_pApp->Document().As<platform::IMxDocument>();
        layer = m_pMxDoc->SelectedLayer();
    });
    if (platform::Failed(found)) return found;
    if (!layer || !layer.Is<platform::IRasterLayer>()) return platform::S_OK;
    if (!m_pFeedback) return platform::S_OK;
    return UnderToolErrorReport([&] { ITool_OnMouseUp(); }, [&] { m_pFeedback = nullptr; });
}

void clsTallowmere::ITool_OnMouseDown(std::int32_t x, std::int32_t y) {
    m_pFeedback = nullptr;
    m_pFeedback = platform::CreateInstance<platform::INewEnvelopeFeedback>(platform::NewEnvelopeFeedbackClass::clsid);
    m_pMxDoc = m_pApp->Document().As<platform::IMxDocument>();
    ComPtr<platform::IActiveView> view = m_pMxDoc->ActiveView();
    m_pFeedback->PutDisplay(view->ScreenDisplay().Get());
    m_pPoint = view->ScreenDisplay()->DisplayTransformation()->ToMapPoint(x, y);
    m_pFeedback->Start(m_pPoint.Get());
}

void clsTallowmere::ITool_OnMouseMove(std::int32_t x, std::int32_t y) {
    m_pMxDoc = m_pApp->Document().As<platform::IMxDocument>();
    ComPtr<platform::IActiveView> view = m_pMxDoc->ActiveView();
    m_pPoint = view->ScreenDisplay()->DisplayTransformation()->ToMapPoint(x, y);
    m_pFeedback->MoveTo(m_pPoint.Get());
}

void clsTallowmere::ITool_OnMouseUp() {
    ComPtr<platform::IEnvelope> rectangle = m_pFeedback->Stop();
    ComPtr<platform::IActiveView> view = m_pMxDoc->ActiveView();
    frmTallowmere& dialog = frmTallowmere::Instance();
    if (WorthWriting(rectangle.Get(), *view)) dialog.FillExtentBoxes(*rectangle);
    // Cancel lets the dialog go of its application; a dialog shown without one could not export.
    if (!dialog.Application()) dialog.init(m_pApp);
    dialog.ShowModal();
    m_pFeedback = nullptr;
}

}  // namespace tallowmere
