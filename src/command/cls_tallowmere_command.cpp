/*
 * Answers the host's questions about the button with constants, keeps the application handed over
 * in OnCreate, and on a click opens the shared export dialog for it. OnCreate has to come before
 * OnClick, because the click reaches the document through m_pApp. Failures in either one turn into
 * an HRESULT inside HresultOf.
 */
#include "command/cls_tallowmere.h"

#include "dialog/frm_tallowmere.h"
#include "platform/forms/msg_box.h"

namespace tallowmere {

platform::ServerLifetime& LibraryLifetime() noexcept {
    // constinit has the object initialised at compile time, so the first call has nothing to
    // construct.
    static constinit platform::ServerLifetime lifetime;
    return lifetime;
}

clsTallowmere::~clsTallowmere() { m_pApp = nullptr; }

platform::HRESULT clsTallowmere::Enabled(bool* value) { return Answer(value, true); }
platform::HRESULT clsTallowmere::Checked(bool* value) { return Answer(value, false); }
platform::HRESULT clsTallowmere::Name(std::string* value) { return Answer(value, "Tallow_Mere"); }
platform::HRESULT clsTallowmere::Caption(std::string* value) { return Answer(value, "Tallowmere"); }
platform::HRESULT clsTallowmere::Tooltip(std::string* value) {
    return Answer(value, "Convert arc grid to an Ascii file");
}
platform::HRESULT clsTallowmere::Message(std::string* value) {
    return Answer(value, "Convert arc grid to an Ascii file");
}
platform::HRESULT clsTallowmere::HelpFile(std::string* value) { return Answer(value, ""); }
platform::HRESULT clsTallowmere::HelpContextID(std::int32_t* value) { return Answer(value, 0); }
platform::HRESULT clsTallowmere::Bitmap(std::int32_t* value) { return Answer(value, 0); }
platform::HRESULT clsTallowmere::Category(std::string* value) { return Answer(value, "Grid Conversion Tools"); }

platform::HRESULT clsTallowmere::OnCreate(platform::IUnknown* hook) {
    return platform::HresultOf(
        [&] { m_pApp = platform::ComPtr<platform::IUnknown>(hook).As<platform::IApplication>(); });
}

platform::HRESULT clsTallowmere::OnClick() {
    return platform::HresultOf([&] { ICommand_OnClick(); });
}

void clsTallowmere::ICommand_OnClick() {
    // The document is fetched again on each click, so the selection tested is that of the document
    // the application has now.
    m_pMxDoc = m_pApp->Document().As<platform::IMxDocument>();
    if (!m_pMxDoc->SelectedLayer()) {
        platform::MsgBox("Please select(highlight) a layer first!", platform::kMsgBoxInformation, "Tallowmere Tool");
        return;
    }
    frmTallowmere& dialog = frmTallowmere::Instance();
    // Needed before every showing from here, since Cancel empties the application held by the
    // shared dialog.
    dialog.init(m_pApp);
    dialog.ShowModal();
}

}  // namespace tallowmere
