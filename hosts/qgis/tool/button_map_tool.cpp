#include "hosts/qgis/tool/button_map_tool.h"

#include <qgsmapcanvas.h>
#include <qgsmapmouseevent.h>

#include <QKeyEvent>

#include <cassert>
#include <utility>

#include "hosts/common/scripted_export.h"
#include "hosts/qgis/tool/event_codes.h"

namespace qgishost {

ButtonMapTool::ButtonMapTool(QgsMapCanvas* canvas, platform::ComPtr<platform::ITool> tool)
    : QgsMapTool(canvas), tool_(std::move(tool)) {
    assert(tool_);
    mToolName = QStringLiteral("Tallowmere");
    setCursor(QCursor(Qt::ArrowCursor));
}

ButtonMapTool::~ButtonMapTool() = default;

// The result is cast to unsigned because a failing HRESULT is negative as a signed number; this
// way it prints as eight hex digits, such as 80004005.
void ButtonMapTool::Check(platform::HRESULT result, const char* member) {
    if (platform::Succeeded(result)) return;
    emit messageEmitted(tr("The Tallowmere tool's %1 failed (error 0x%2).")
                            .arg(QLatin1String(member))
                            .arg(static_cast<std::uint32_t>(result), 8, 16, QLatin1Char('0')),
                        Qgis::MessageLevel::Warning);
}

bool ButtonMapTool::RefusedWhileAnotherExportRuns() {
    if (host::ExportSlot().Held()) return false;
    emit messageEmitted(tr("The Tallowmere tool is not available now: %1.").arg(host::ExportSlot::kBusy),
                        Qgis::MessageLevel::Warning);
    return true;
}

void ButtonMapTool::canvasPressEvent(QgsMapMouseEvent* event) {
    // A drag would end in the export dialog: none starts while another export runs.
    drag_refused_ = RefusedWhileAnotherExportRuns();
    if (drag_refused_) return;
    const QPoint at = event->pos();
    Check(tool_->OnMouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), at.x(), at.y()),
          "OnMouseDown");
}

void ButtonMapTool::canvasMoveEvent(QgsMapMouseEvent* event) {
    if (drag_refused_) return;
    const QPoint at = event->pos();
    Check(tool_->OnMouseMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), at.x(), at.y()),
          "OnMouseMove");
}

void ButtonMapTool::canvasReleaseEvent(QgsMapMouseEvent* event) {
    if (std::exchange(drag_refused_, false)) return;
    // The release may show the export dialog and run its exports: it holds the process's place.
    const host::ExportSlot slot;
    if (!slot.Held()) {
        RefusedWhileAnotherExportRuns();
        return;
    }
    const QPoint at = event->pos();
    const Qt::MouseButton button = event->button();
    Check(tool_->OnMouseUp(ButtonCode(button), ShiftCode(event->modifiers()), at.x(), at.y()), "OnMouseUp");
    if (button == Qt::RightButton) {
        bool handled = false;
        Check(tool_->OnContextMenu(at.x(), at.y(), &handled), "OnContextMenu");
    }
}

void ButtonMapTool::canvasDoubleClickEvent(QgsMapMouseEvent* /*event*/) { Check(tool_->OnDblClick(), "OnDblClick"); }

// The tool has no keys of its own, so the event is left accepted: to QGIS's canvas an ignored key
// event is one a tool consumed, and an accepted one goes on to the canvas's own keys (arrows
// pan, and so on).
void ButtonMapTool::keyPressEvent(QKeyEvent* event) {
    Check(tool_->OnKeyDown(KeyCode(*event), ShiftCode(event->modifiers())), "OnKeyDown");
}

void ButtonMapTool::keyReleaseEvent(QKeyEvent* event) {
    Check(tool_->OnKeyUp(KeyCode(*event), ShiftCode(event->modifiers())), "OnKeyUp");
}

void ButtonMapTool::activate() {
    std::int32_t cursor = 0;
    Check(tool_->Cursor(&cursor), "Cursor");
    QgsMapTool::activate();
    // The handle is kept because a connection to a lambda cannot be named by its slot when
    // disconnecting. Giving this as the context also ends the connection if the tool is destroyed.
    refresh_ =
        connect(mCanvas, &QgsMapCanvas::mapCanvasRefreshed, this, [this] { Check(tool_->Refresh(0), "Refresh"); });
}

void ButtonMapTool::deactivate() {
    // Cut first, so that a redraw set off while the tool deactivates no longer reaches its
    // Refresh.
    disconnect(refresh_);
    bool may_deactivate = true;
    Check(tool_->Deactivate(&may_deactivate), "Deactivate");
    QgsMapTool::deactivate();
}

}  // namespace qgishost
