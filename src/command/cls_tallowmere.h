#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "contract/host_contract.h"
#include "platform/carto/application.h"
#include "platform/carto/feedback.h"
#include "platform/com/com_object.h"
#include "platform/com/hresult_boundary.h"
#include "platform/com/server_lifetime.h"
#include "platform/framework/command.h"

namespace tallowmere {

// Hands a constant answer out through a member's out-parameter.
template <class T, class V>
platform::HRESULT Answer(T* out, V&& value) noexcept {
    if (out == nullptr) return platform::E_POINTER;
    return platform::HresultOf([&] { *out = std::forward<V>(value); });
}

// What keeps the library loaded: live buttons and factory locks.
platform::ServerLifetime& LibraryLifetime() noexcept;

// The button: a map command that opens the export dialog for the selected layer, and a map tool
// whose rubber band fills the dialog's extent boxes. The host calls its members; each answers
// with an HRESULT and lets no exception out.
class clsTallowmere final : public platform::ComObject<platform::ICommand, platform::ITool> {
public:
    clsTallowmere() = default;
    ~clsTallowmere() override;  // the class's termination: lets go of the application

    platform::HRESULT Enabled(bool* value) override;
    platform::HRESULT Checked(bool* value) override;
    platform::HRESULT Name(std::string* value) override;
    platform::HRESULT Caption(std::string* value) override;
    platform::HRESULT Tooltip(std::string* value) override;
    platform::HRESULT Message(std::string* value) override;
    platform::HRESULT HelpFile(std::string* value) override;
    platform::HRESULT HelpContextID(std::int32_t* value) override;
    platform::HRESULT Bitmap(std::int32_t* value) override;
    platform::HRESULT Category(std::string* value) override;
    platform::HRESULT OnCreate(platform::IUnknown* hook) override;
    platform::HRESULT OnClick() override;

    platform::HRESULT Cursor(std::int32_t* value) override;
    platform::HRESULT OnMouseDown(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) override;
    platform::HRESULT OnMouseMove(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) override;
    platform::HRESULT OnMouseUp(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) override;
    platform::HRESULT OnDblClick() override;
    platform::HRESULT OnKeyDown(std::int32_t key_code, std::int32_t shift) override;
    platform::HRESULT OnKeyUp(std::int32_t key_code, std::int32_t shift) override;
    platform::HRESULT OnContextMenu(std::int32_t x, std::int32_t y, bool* handled) override;
    platform::HRESULT Refresh(std::int32_t device_context) override;
    platform::HRESULT Deactivate(bool* may_deactivate) override;

private:
    void ICommand_OnClick();
    void ITool_OnMouseDown(std::int32_t x, std::int32_t y);
    void ITool_OnMouseMove(std::int32_t x, std::int32_t y);
    void ITool_OnMouseUp();

    platform::ServerLifetime::ObjectHold hold_{LibraryLifetime()};
    platform::ComPtr<platform::IApplication> m_pApp;
    platform::ComPtr<platform::IMxDocument> m_pMxDoc;
    platform::ComPtr<platform::INewEnvelopeFeedback> m_pFeedback;
    platform::ComPtr<platform::IPoint> m_pPoint;
};

}  // namespace tallowmere
