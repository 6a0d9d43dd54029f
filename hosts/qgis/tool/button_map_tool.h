#pragma once

#include <qgsmaptool.h>

#include <QMetaObject>

#include "platform/com/com_ptr.h"
#include "platform/framework/command.h"

namespace qgishost {

// The button's tool face as a QGIS map tool: while it is the canvas's tool, the canvas's mouse
// and key events go to the ITool members, positions in the canvas's pixels (those of its
// pixel-to-map transform) and buttons, shift keys and keys in the host platform's codes (see
// event_codes.h). Double clicks arrive as the platform sends them: down, up, double click, up.
// A release, which may show the export dialog, holds the process's one export place; while
// another export holds it (a Processing algorithm), a drag goes to none of the members and the
// message bar says why.
//
// What QGIS cannot honour: the tool's own cursor (QGIS has no place for a cursor handle: the tool
// shows the arrow, which is what a tool without a cursor of its own shows), a refused
// deactivation (QGIS changes tools regardless; the answer is only asked for), the host's context
// menu (the right button drags the rubber band like the others, so QGIS shows no menu for this
// tool; OnContextMenu is still asked after a right-button release), and a device context for
// Refresh, which is called with 0 after each redraw of the canvas.
class ButtonMapTool final : public QgsMapTool {
    Q_OBJECT

public:
    ButtonMapTool(QgsMapCanvas* canvas, platform::ComPtr<platform::ITool> tool);
    ~ButtonMapTool() override;

    void canvasPressEvent(QgsMapMouseEvent* event) override;
    void canvasMoveEvent(QgsMapMouseEvent* event) override;
    void canvasReleaseEvent(QgsMapMouseEvent* event) override;
    void canvasDoubleClickEvent(QgsMapMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void activate() override;
    void deactivate() override;

private:
    // A member that answered with a failure: said in QGIS's message bar through messageEmitted.
    void Check(platform::HRESULT result, const char* member);
    // Whether another export holds the process's place; if so, says so in the message bar.
    bool RefusedWhileAnotherExportRuns();

    platform::ComPtr<platform::ITool> tool_;
    bool drag_refused_ = false;  // the press was refused, and so are the moves and the release
    QMetaObject::Connection refresh_;
};

}  // namespace qgishost
