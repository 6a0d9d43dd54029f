"""Runs inside QGIS (qgis --code drive.py) and uses the Tallowmere plugin as a person would.

It clicks the button by its object name, looks at every caption of the export dialog, exports
the whole grid in the three formats through the export dialog and the save dialog, then chooses
Subset, clicks Interactive, drags a rectangle on the map, exports the subset the tool wrote into
the extent boxes in the three formats; then it does it once more with the map in another
coordinate system and rotated, and presses Cancel. Last it exports a large raster and looks at
the progress dialog. Before the button is clicked, when TALLOWMERE_GDAL is set, it exports through
the GDAL driver TallowmereGXF on a thread of its own (refused: the plugin's platform runs on QGIS's
thread) and on QGIS's thread (which borrows it); all that follows shows the plugin undisturbed. Every modal window is waited for by polling the active modal widget;
nothing waits a fixed time. What it did and saw goes to TALLOWMERE_RESULT as JSON, the
screenshots into TALLOWMERE_SCREENSHOTS; then it quits QGIS.
"""

import json
import os
import time
import traceback

from qgis.PyQt.QtCore import QEvent, QPoint, Qt, QTimer
from qgis.PyQt.QtGui import QMouseEvent
from qgis.PyQt.QtTest import QTest
from qgis.PyQt.QtWidgets import (QAction, QApplication, QComboBox, QDialogButtonBox, QFileDialog, QGroupBox, QLabel,
                                 QLineEdit, QListView, QMessageBox, QProgressBar, QPushButton, QRadioButton, QStyle,
                                 QStyleOptionButton, QToolBar)
from qgis.core import QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsPointXY, QgsProject
from qgis.gui import QgsRubberBand
from qgis.utils import iface

OUT = os.environ["TALLOWMERE_OUT"]
RESULT = os.environ["TALLOWMERE_RESULT"]
SCREENSHOTS = os.environ["TALLOWMERE_SCREENSHOTS"]
FORMATS = [("ZMAP GRID", "grid.dat"), ("ZMAP XYZ", "xyz.dat"), ("GXF ASCII", "grid.gxf")]
POLL_MS = 20
DEADLINE_S = 60

result = {"ok": False, "exports": [], "messages": []}


class Wait:
    """A step that waits until `ready()` holds."""

    def __init__(self, what, ready):
        self.what = what
        self.ready = ready


class Act:
    """A step that acts; the action may open a modal window and return only once it is closed."""

    def __init__(self, action):
        self.action = action


class Runner:
    """Runs a scenario (a generator of Wait and Act steps) from single-shot timers, so that its
    steps go on inside whichever nested event loop a modal window is running."""

    def __init__(self, scenario):
        self.scenario = scenario
        self.waiting = None
        self.deadline = None
        self.done = False

    def start(self):
        QTimer.singleShot(0, self.pump)

    def pump(self):
        if self.done:
            return
        try:
            while True:
                if self.waiting is not None:
                    if not self.waiting.ready():
                        if time.monotonic() > self.deadline:
                            shown = modal()
                            raise RuntimeError("timed out waiting for %s; the active modal window is %s" % (
                                self.waiting.what, "none" if shown is None else
                                "%s %r %r" % (type(shown).__name__, shown.objectName(), shown.windowTitle())))
                        QTimer.singleShot(POLL_MS, self.pump)
                        return
                    self.waiting = None
                step = next(self.scenario)
                if isinstance(step, Wait):
                    self.waiting = step
                    self.deadline = time.monotonic() + DEADLINE_S
                    continue
                QTimer.singleShot(POLL_MS, self.pump)  # keeps the steps going inside the action
                step.action()
                return
        except StopIteration:
            self.finish(True)
        except Exception:
            result["error"] = traceback.format_exc()
            self.finish(False)

    def finish(self, ok):
        self.done = True
        result["ok"] = ok
        with open(RESULT, "w") as out:
            json.dump(result, out, indent=1)
        if ok:
            # Every window of the scenario is closed by now. The project's layers go first: QGIS
            # 3.22 crashes in its layer panel when it removes several layers while it quits.
            QgsProject.instance().clear()
            QApplication.instance().quit()
        else:
            os._exit(1)  # modal windows may still be running their loops; the result is written


def modal():
    return QApplication.activeModalWidget()


def modal_named(name):
    widget = modal()
    return widget is not None and widget.objectName() == name and widget.isVisible()


def child(parent, kind, name):
    found = parent.findChild(kind, name)
    if found is None:
        raise RuntimeError("no %s named %s in %s" % (kind.__name__, name, parent.objectName()))
    return found


def screenshot(name):
    QApplication.processEvents()
    QApplication.primaryScreen().grabWindow(0).save(os.path.join(SCREENSHOTS, name))


def click(widget):
    QTest.mouseClick(widget, Qt.LeftButton)


def type_into(edit, text):
    edit.clear()
    QTest.keyClicks(edit, text)


def progress_dialog():
    """The progress dialog while one is shown with some progress on its bar."""
    for widget in QApplication.topLevelWidgets():
        if widget.objectName() == "ProgressDialog" and widget.isVisible():
            bar = widget.findChild(QProgressBar, "bar")
            if bar is not None and bar.value() > bar.minimum():
                return widget
    return None


def mouse(viewport, kind, button, buttons, at):
    event = QMouseEvent(kind, at, viewport.mapToGlobal(at), button, buttons, Qt.NoModifier)
    QApplication.sendEvent(viewport, event)


def shows_whole(widget):
    """Whether a left-aligned caption (an option button's, a label's, a frame's title) shows
    whole: the widget drawn four times as wide shows nothing beyond its own width but what its
    empty right side shows."""
    size = widget.size()
    widget.resize(4 * size.width(), size.height())
    wide = widget.grab().toImage()
    widget.resize(size)
    empty = wide.width() - 8
    return all(wide.pixel(x, y) == wide.pixel(empty, y)
               for x in range(size.width(), empty) for y in range(wide.height()))


def fits_its_frame(button):
    """Whether a command button's centred caption fits within its frame."""
    drawn = QStyleOptionButton()
    drawn.initFrom(button)
    drawn.text = button.text()
    room = button.style().subElementRect(QStyle.SE_PushButtonContents, drawn, button)
    return button.fontMetrics().horizontalAdvance(button.text()) <= room.width()


def captions(dialog):
    """Each captioned control of the dialog: whether its caption shows whole, and its font."""
    seen = {}
    for widget in dialog.findChildren((QRadioButton, QLabel, QGroupBox, QPushButton)):
        if widget.objectName():
            whole = fits_its_frame(widget) if isinstance(widget, QPushButton) else shows_whole(widget)
            seen[widget.objectName()] = {"whole": whole, "pixels": widget.font().pixelSize(),
                                         "family": widget.font().family()}
    return seen


def export(dialog, format_text, path, while_running=None):
    """Convert with `format_text` typed into the format box, saving to `path`; `while_running`,
    when given, is a scenario of its own for the time the export runs."""
    type_into(child(dialog, QComboBox, "comboDataType").lineEdit(), format_text)
    yield Act(lambda: click(child(dialog, QPushButton, "cmdConvert")))
    yield Wait("the save dialog", lambda: isinstance(modal(), QFileDialog))
    save = modal()
    result.setdefault("save_dialog_title", save.windowTitle())
    child(save, QLineEdit, "fileNameEdit").setText(path)
    yield Act(lambda: click(child(save, QDialogButtonBox, "buttonBox").button(QDialogButtonBox.Save)))
    if while_running is not None:
        yield from while_running
    yield Wait("the export dialog again, or a message box",
               lambda: modal() is dialog or isinstance(modal(), QMessageBox))
    if isinstance(modal(), QMessageBox):
        box = modal()
        result["messages"].append(box.text())
        raise RuntimeError("the export showed a message box: " + box.text())


def drag_subset(dialog, layer, shot):
    """Clicks Interactive and drags a rectangle on the map from a third to two thirds of the
    layer (corners off the cell edges) with the left button, taking a screenshot during the drag;
    the boxes the tool filled go into the result."""
    canvas = iface.mapCanvas()
    yield Act(lambda: click(child(dialog, QPushButton, "cmdInteractive")))
    yield Wait("the dialog hidden", lambda: modal() is None and not dialog.isVisible())
    extent = layer.extent()
    to_map = QgsCoordinateTransform(layer.crs(), canvas.mapSettings().destinationCrs(), QgsProject.instance())
    to_pixel = canvas.getCoordinateTransform()

    def pixel(fx, fy):
        at = to_pixel.transform(to_map.transform(QgsPointXY(extent.xMinimum() + fx * extent.width(),
                                                            extent.yMinimum() + fy * extent.height())))
        return QPoint(int(at.x()), int(at.y()))

    start, end = pixel(0.31, 0.68), pixel(0.69, 0.33)
    viewport = canvas.viewport()
    mouse(viewport, QEvent.MouseButtonPress, Qt.LeftButton, Qt.LeftButton, start)
    for step in range(1, 11):
        at = QPoint(start.x() + (end.x() - start.x()) * step // 10, start.y() + (end.y() - start.y()) * step // 10)
        mouse(viewport, QEvent.MouseMove, Qt.NoButton, Qt.LeftButton, at)
    bands = [item for item in canvas.scene().items() if isinstance(item, QgsRubberBand) and item.isVisible()]
    result.setdefault("rubber_bands", []).append(len(bands))
    screenshot(shot)
    yield Act(lambda: mouse(viewport, QEvent.MouseButtonRelease, Qt.LeftButton, Qt.NoButton, end))
    yield Wait("the export dialog shown by the tool", lambda: modal_named("frmTallowmere"))
    result["boxes"] = [child(dialog, QLineEdit, name).text() for name in ("txtXmin", "txtXmax", "txtYmin", "txtYmax")]
    result.setdefault("dragged_boxes", []).append(result["boxes"])


def gdal_exports(layer):
    """gdal.Translate to TallowmereGXF on another thread, then on QGIS's own."""
    from osgeo import gdal  # without exceptions: QGIS's Python shares the bindings' setting
    import threading

    source = layer.source()
    worker_out = os.path.join(OUT, "gdal-worker.gxf")
    worker = {}

    def on_worker():
        written = gdal.Translate(worker_out, source, format="TallowmereGXF")
        worker["error"] = gdal.GetLastErrorMsg() if written is None else ""  # the thread's own last error
        written = None

    threading.Thread(target=on_worker).start()
    yield Wait("the GDAL export on another thread", lambda: "error" in worker)
    main_out = os.path.join(OUT, "gdal-main.gxf")
    written = gdal.Translate(main_out, source, format="TallowmereGXF", creationOptions=["LAYER_NAME=" + layer.name()])
    result["gdal"] = {
        "worker_error": worker["error"],
        "worker_wrote": os.path.exists(worker_out),
        "main_error": gdal.GetLastErrorMsg() if written is None else "",
        "main_path": main_out,
    }
    written = None


def scenario():
    window = iface.mainWindow()
    window.setGeometry(0, 0, 1280, 900)  # Xvfb has no window manager to maximise it
    canvas = iface.mapCanvas()
    layer = iface.activeLayer()
    result["layer_name"] = layer.name()
    result["map_crs"] = canvas.mapSettings().destinationCrs().authid()
    result["layer_extent"] = [layer.extent().xMinimum(), layer.extent().xMaximum(), layer.extent().yMinimum(),
                              layer.extent().yMaximum()]
    redrawn = []
    canvas.mapCanvasRefreshed.connect(lambda: redrawn.append(True))
    canvas.setExtent(layer.extent())
    canvas.refresh()
    yield Wait("the map drawn", lambda: bool(redrawn) and not canvas.isDrawing())
    if os.environ.get("TALLOWMERE_GDAL"):
        yield from gdal_exports(layer)

    toolbar = child(window, QToolBar, "Grid Conversion Tools")
    action = child(window, QAction, "Tallow_Mere")
    menu = [a for a in iface.rasterMenu().actions() if a.text() == "Grid Conversion Tools"]
    result["plugin"] = {
        "toolbar_title": toolbar.windowTitle(),
        "text": action.text(),
        "tooltip": action.toolTip(),
        "status_tip": action.statusTip(),
        "checkable": action.isCheckable(),
        "in_raster_menu": bool(menu) and action in menu[0].menu().actions(),
    }

    # The plugin as QGIS's plugin manager lists it.
    yield Act(lambda: iface.pluginManagerInterface().showPluginManager(0))
    yield Wait("the plugin manager", lambda: modal_named("QgsPluginManagerBase"))
    manager = modal()
    listed = []
    for view in manager.findChildren(QListView):
        model = view.model()
        listed += [model.index(row, 0).data() for row in range(model.rowCount())]
    result["plugin"]["listed"] = "Tallowmere" in listed
    screenshot("plugin-manager.png")
    yield Act(manager.reject)
    yield Wait("the plugin manager closed", lambda: modal() is None)
    button = toolbar.widgetForAction(action)
    yield Act(lambda: click(button))
    yield Wait("the export dialog", lambda: modal_named("frmTallowmere"))
    dialog = modal()
    result["dialog_title"] = dialog.windowTitle()
    result["tool_checked"] = action.isChecked()
    result["captions"] = captions(dialog)
    result["application_font"] = QApplication.font().family()
    screenshot("export-dialog.png")
    for format_text, name in FORMATS:
        path = os.path.join(OUT, "qgis-whole-" + name)
        yield from export(dialog, format_text, path)
        result["exports"].append({"format": format_text, "path": path})

    click(child(dialog, QRadioButton, "optExportType(2)"))
    yield from drag_subset(dialog, layer, "rubber-band.png")
    for format_text, name in FORMATS:
        path = os.path.join(OUT, "qgis-subset-" + name)
        yield from export(dialog, format_text, path)
        result["exports"].append({"format": format_text, "path": path, "subset": result["boxes"]})

    # The same on a map in geographic coordinates, turned by 30 degrees: the boxes stay in the
    # layer's coordinates, and the rubber band is drawn where the layer's rectangle lies.
    QgsProject.instance().setCrs(QgsCoordinateReferenceSystem("EPSG:4326"))
    canvas.setRotation(30)
    to_map = QgsCoordinateTransform(layer.crs(), QgsProject.instance().crs(), QgsProject.instance())
    redrawn.clear()
    canvas.setExtent(to_map.transformBoundingBox(layer.extent()))
    canvas.refresh()
    yield Wait("the map drawn again", lambda: bool(redrawn) and not canvas.isDrawing())
    yield from drag_subset(dialog, layer, "rubber-band-turned.png")
    result["turned_map_crs"] = QgsProject.instance().crs().authid()
    path = os.path.join(OUT, "qgis-turned-subset-grid.dat")
    yield from export(dialog, "ZMAP GRID", path)
    result["exports"].append({"format": "ZMAP GRID", "path": path, "subset": result["boxes"]})
    QgsProject.instance().setCrs(layer.crs())
    canvas.setRotation(0)
    redrawn.clear()
    canvas.setExtent(layer.extent())
    canvas.refresh()
    yield Wait("the map drawn in the layer's system again", lambda: bool(redrawn) and not canvas.isDrawing())

    yield Act(lambda: click(child(dialog, QPushButton, "cmdCancel")))
    yield Wait("the dialog gone", lambda: modal() is None)

    # The progress dialog, on a raster large enough for it to stay a while.
    big = iface.addRasterLayer(os.environ["TALLOWMERE_BIG_RASTER"], "large")
    iface.setActiveLayer(big)
    yield Act(lambda: click(button))
    yield Wait("the export dialog for the large raster", lambda: modal_named("frmTallowmere"))
    click(child(dialog, QRadioButton, "optExportType(1)"))

    def progress():
        yield Wait("the progress dialog", lambda: progress_dialog() is not None)
        result["progress_title"] = progress_dialog().windowTitle()
        screenshot("progress-dialog.png")

    yield from export(dialog, "ZMAP GRID", os.path.join(OUT, "large.dat"), progress())
    yield Act(lambda: click(child(dialog, QPushButton, "cmdCancel")))
    yield Wait("the dialog gone", lambda: modal() is None)


# Held here: the timers hold their bound methods only weakly.
RUNNER = Runner(scenario())
RUNNER.start()
