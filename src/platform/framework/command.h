#pragma once

#include <cstdint>
#include <string>

#include "platform/com/unknown.h"

namespace platform {

// A button the host shows and calls. The host calls these members; each hands its answer
// through the out-parameter and its outcome as the result, and none lets an exception out.
struct ICommand : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0410);
    using base = IUnknown;

    virtual HRESULT Enabled(bool* value) = 0;
    virtual HRESULT Checked(bool* value) = 0;
    virtual HRESULT Name(std::string* value) = 0;
    virtual HRESULT Caption(std::string* value) = 0;
    virtual HRESULT Tooltip(std::string* value) = 0;
    virtual HRESULT Message(std::string* value) = 0;
    virtual HRESULT HelpFile(std::string* value) = 0;
    virtual HRESULT HelpContextID(std::int32_t* value) = 0;
    virtual HRESULT Bitmap(std::int32_t* value) = 0;
    virtual HRESULT Category(std::string* value) = 0;
    // `hook` is the host application.
    virtual HRESULT OnCreate(IUnknown* hook) = 0;
    virtual HRESULT OnClick() = 0;

protected:
    ~ICommand() = default;
};

// A command that is also a map tool: while it is the host's current tool, the host passes it the
// mouse and key events of the map view, positions in device pixels.
struct ITool : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0411);
    using base = IUnknown;

    virtual HRESULT Cursor(std::int32_t* value) = 0;
    virtual HRESULT OnMouseDown(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) = 0;
    virtual HRESULT OnMouseMove(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) = 0;
    virtual HRESULT OnMouseUp(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) = 0;
    virtual HRESULT OnDblClick() = 0;
    virtual HRESULT OnKeyDown(std::int32_t key_code, std::int32_t shift) = 0;
    virtual HRESULT OnKeyUp(std::int32_t key_code, std::int32_t shift) = 0;
    // `handled` false leaves the context menu to the host.
    virtual HRESULT OnContextMenu(std::int32_t x, std::int32_t y, bool* handled) = 0;
    virtual HRESULT Refresh(std::int32_t device_context) = 0;
    // `may_deactivate` true lets the host change to another tool.
    virtual HRESULT Deactivate(bool* may_deactivate) = 0;

protected:
    ~ITool() = default;
};

}  // namespace platform
