"""Runs inside QGIS (qgis --code drive.py) and uses the Tallowmere plugin as a person would.

It clicks the button by its object name, looks at every caption of the export dialog, exports
the whole grid in the three formats through the export dialog and the save dialog, then chooses
Subset, clicks Interactive, drags a rectangle on the map, exports the subset the tool wrote into
the extent boxes in the three formats; then it does it once more with the map in another
coordinate system and rotated, and presses Cancel; then drags once more with the button still
the map's tool and exports what the dialog that comes back shows. Last it exports a large raster and looks at
the progress dialog. Then it opens the Processing toolbox and runs the GXF algorithm from its
dialog. Before the button is clicked, when TALLOWMERE_GDAL is set, it exports through
the GDAL driver TallowmereGXF on a thread of its own (refused: the plugin's platform runs on QGIS's
thread) and on QGIS's thread (which borrows it); all that follows shows the plugin undisturbed.
Every modal window is waited for by polling the active modal widget;
nothing waits a fixed time. What it did and saw goes to TALLOWMERE_RESULT as JSON, the
screenshots into TALLOWMERE_SCREENSHOTS; then it quits QGIS.
"""

import json
import os
import resource
import signal
import time
import traceback

RESULT = os.environ["TALLOWMERE_RESULT"]
# Tells the test that QGIS runs the driver: a QGIS that never gets here fails the test early.
open(os.environ["TALLOWMERE_STARTED"], "w").close()

try:
    from qgis.PyQt.QtCore import QEvent, QModelIndex, QPoint, Qt, QTimer
    from qgis.PyQt.QtGui import QMouseEvent
    from qgis.PyQt.QtTest import QTest
    from qgis.PyQt.QtWidgets import (QAction, QApplication, QComboBox, QDialogButtonBox, QDockWidget, QFileDialog,
                                     QGroupBox, QLabel, QLineEdit, QListView, QMessageBox, QPlainTextEdit,
                                     QProgressBar, QPushButton, QRadioButton, QStyle, QStyleOptionButton, QTextEdit,
                                     QToolBar, QTreeView)
    from qgis.core import QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsPointXY, QgsProject
    from qgis.gui import QgsRubberBand
    from qgis.utils import iface
except Exception:
    # QGIS would show the failure in a box and wait.
    with open(RESULT, "w") as failed:
        json.dump({"ok": False, "exports": [], "error": traceback.format_exc()}, failed, indent=1)
    os._exit(1)

SCENARIO = os.environ.get("TALLOWMERE_SCENARIO", "everything")
OUT = os.environ.get("TALLOWMERE_OUT", "")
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
        if not ok:
            result["qgis_log"] = plugin_log()
        with open(RESULT, "w") as out:
            json.dump(result, out, indent=1)
        if ok:
            # Every window of the scenario is closed by now. The project's layers go first: QGIS
            # 3.22 crashes in its layer panel when it removes several layers while it quits.
            QgsProject.instance().clear()
            QApplication.instance().quit()
        else:
            os._exit(1)  # modal windows may still be running their loops; the result is written


def plugin_log():
    """The lines of QGIS's message log that name the plugin: why QGIS could not load it, or what
    the plugin told when it could not add its button."""
    lines = []
    for view in iface.mainWindow().findChildren(QPlainTextEdit):
        lines += [line.strip() for line in view.toPlainText().splitlines() if "tallowmere" in line.lower()]
    return lines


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
    yield Wait("the save dialog", lambda: isinstance(modal(), (QFileDialog, QMessageBox)))
    if isinstance(modal(), QMessageBox):
        result["messages"].append(modal().text())
        raise RuntimeError("Convert showed a message box instead of the save dialog: " + modal().text())
    save = modal()
    result.setdefault("save_dialog_title", save.windowTitle())
    name_edit = child(save, QLineEdit, "fileNameEdit")
    result.setdefault("save_dialogs", []).append({"folder": save.directory().absolutePath(), "name": name_edit.text()})
    name_edit.setText(path)
    yield Act(lambda: click(child(save, QDialogButtonBox, "buttonBox").button(QDialogButtonBox.Save)))
    if while_running is not None:
        yield from while_running
    yield Wait("the export dialog again, or a message box",
               lambda: modal() is dialog or isinstance(modal(), QMessageBox))
    if isinstance(modal(), QMessageBox):
        box = modal()
        result["messages"].append(box.text())
        raise RuntimeError("the export showed a message box: " + box.text())


def export_ending(dialog, path, ending):
    """A ZMAP GRID export to `path` that does not end in a file: "cancel" presses the progress
    dialog's Cancel, "fail" lets every write beyond a few bytes fail (a file size limit, as on a
    full disk). An existing file is replaced after the question. What was seen goes into the
    result."""
    seen = {"path": path, "ending": ending, "replaces": os.path.exists(path)}
    result.setdefault("kept", []).append(seen)
    type_into(child(dialog, QComboBox, "comboDataType").lineEdit(), "ZMAP GRID")
    yield Act(lambda: click(child(dialog, QPushButton, "cmdConvert")))
    yield Wait("the save dialog", lambda: isinstance(modal(), QFileDialog))
    save = modal()
    child(save, QLineEdit, "fileNameEdit").setText(path)
    limit = resource.getrlimit(resource.RLIMIT_FSIZE)
    if ending == "fail":
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (4096, limit[1]))
    yield Act(lambda: click(child(save, QDialogButtonBox, "buttonBox").button(QDialogButtonBox.Save)))
    if seen["replaces"]:
        yield Wait("the overwrite question", lambda: isinstance(modal(), QMessageBox))
        seen["question"] = modal().text()
        yield Act(lambda: click(modal().button(QMessageBox.Yes)))
    if ending == "cancel":
        yield Wait("the progress dialog", lambda: progress_dialog() is not None)
        seen["aside_while_running"] = sorted(n for n in os.listdir(os.path.dirname(path)) if ".tallowmere-" in n)
        yield Act(lambda: click(child(progress_dialog(), QPushButton, "cancel")))
    else:
        yield Wait("the error box", lambda: isinstance(modal(), QMessageBox))
        resource.setrlimit(resource.RLIMIT_FSIZE, limit)
        seen["box"] = modal().text()
        yield Act(lambda: click(modal().button(QMessageBox.Ok)))
    yield Wait("the export dialog again", lambda: modal() is dialog)
    seen["left"] = sorted(n for n in os.listdir(os.path.dirname(path)) if n.startswith("." + os.path.basename(path)))


def drag_subset(dialog, layer, shot, interactive=True):
    """Clicks Interactive (unless told not to, when the dialog is not shown) and drags a
    rectangle on the map from a third to two thirds of the layer (corners off the cell edges)
    with the left button, taking a screenshot during the drag; the boxes the tool filled go into
    the result."""
    canvas = iface.mapCanvas()
    if interactive:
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


def open_dialog(window, shot):
    """Clicks the button and waits for the export dialog; its title, its captions and the
    application's font go into the result. Gives the button and the dialog."""
    toolbar = child(window, QToolBar, "Grid Conversion Tools")
    action = child(window, QAction, "Tallow_Mere")
    button = toolbar.widgetForAction(action)
    yield Act(lambda: click(button))
    yield Wait("the export dialog", lambda: modal_named("frmTallowmere"))
    dialog = modal()
    result["dialog_title"] = dialog.windowTitle()
    result["tool_checked"] = action.isChecked()
    result["captions"] = captions(dialog)
    result["application_font"] = QApplication.font().family()
    screenshot(shot)
    return button, dialog


def captions_scenario():
    """Only opens the dialog, looks at its captions, and cancels it."""
    window = iface.mainWindow()
    window.setGeometry(0, 0, 1280, 900)
    result["style_sheet"] = window.styleSheet()
    points = os.environ["TALLOWMERE_FONT_POINTS"]
    _, dialog = yield from open_dialog(window, "export-dialog-%spt.png" % points)
    yield Act(lambda: click(child(dialog, QPushButton, "cmdCancel")))
    yield Wait("the dialog gone", lambda: modal() is None)


def algorithm_from_the_toolbox(layer, algorithm_id, path):
    """Opens the Processing toolbox with its action, double-clicks `algorithm_id` in its tree,
    fills the algorithm dialog's INPUT with `layer` and OUTPUT with `path`, takes a screenshot,
    runs it and closes the dialog; what the dialog said goes into the result."""
    window = iface.mainWindow()
    child(window, QAction, "toolboxAction").setChecked(True)
    toolbox = child(window, QDockWidget, "ProcessingToolbox")
    tree = toolbox.findChild(QTreeView, "algorithmTree")
    yield Wait("the toolbox shown", lambda: toolbox.isVisible())
    tree.setFilterString(algorithm_id)

    def indexes(parent):
        for row in range(tree.model().rowCount(parent)):
            index = tree.model().index(row, 0, parent)
            yield index
            yield from indexes(index)

    found = [i for i in indexes(QModelIndex())
             if tree.algorithmForIndex(i) is not None and tree.algorithmForIndex(i).id() == algorithm_id]
    if not found:
        raise RuntimeError("the toolbox lists no " + algorithm_id)
    tree.expandAll()
    tree.setCurrentIndex(found[0])
    tree.scrollTo(found[0])
    QApplication.processEvents()
    at = tree.visualRect(found[0]).center()

    def double_click():
        # As the window system sends it (QTest's double click gives the tree no doubleClicked).
        viewport = tree.viewport()
        mouse(viewport, QEvent.MouseButtonPress, Qt.LeftButton, Qt.LeftButton, at)
        mouse(viewport, QEvent.MouseButtonRelease, Qt.LeftButton, Qt.NoButton, at)
        mouse(viewport, QEvent.MouseButtonDblClick, Qt.LeftButton, Qt.LeftButton, at)
        mouse(viewport, QEvent.MouseButtonRelease, Qt.LeftButton, Qt.NoButton, at)

    def shown_dialog():
        # The toolbox shows the dialog before its exec_, so it is not the active modal widget.
        shown = [w for w in QApplication.topLevelWidgets() if type(w).__name__ == "AlgorithmDialog" and w.isVisible()]
        return shown[0] if shown else None

    yield Act(double_click)
    yield Wait("the algorithm dialog", lambda: shown_dialog() is not None)
    dialog = shown_dialog()
    dialog.setGeometry(200, 100, 860, 640)
    dialog.mainWidget().setParameters({"INPUT": layer.id(), "OUTPUT": path})
    result["algorithm_dialog_title"] = dialog.windowTitle()
    screenshot("algorithm-dialog.png")
    # The algorithm runs on the main thread within the click; the dialog's log lets events (and
    # so these steps) run meanwhile, and the file is in place before the dialog has finished.
    ran = []
    yield Act(lambda: (click(dialog.runButton()), ran.append(True)))
    yield Wait("the algorithm's run to end", lambda: bool(ran) or python_error())
    if not os.path.exists(path):
        raise RuntimeError("the algorithm wrote no " + path)
    result["algorithm_log"] = dialog.findChild(QTextEdit, "txtLog").toPlainText()
    yield Act(lambda: click(dialog.buttonBox().button(QDialogButtonBox.Close)))
    yield Wait("the algorithm dialog closed", lambda: shown_dialog() is None)
    result["algorithm_export"] = {"id": algorithm_id, "format": "GXF ASCII", "path": path}
    from qgis.core import QgsApplication
    result["providers"] = [p.id() for p in QgsApplication.processingRegistry().providers() if "tallowmere" in p.id()]
    import qgis.utils
    result["python_plugins"] = list(qgis.utils.active_plugins)


def python_error():
    """Raises with the text of QGIS's window for a Python error when one is shown."""
    shown = modal()
    if shown is not None and shown.objectName() == "QgsMessageViewer":
        raise RuntimeError("QGIS shows a Python error: " + " ".join(
            edit.toPlainText() for edit in shown.findChildren(QTextEdit)))
    return False


def one_export_at_a_time(layer, button, action):
    """An algorithm started while the button's dialog is open fails, and a click of the button
    while an algorithm runs is refused with a note on the message bar; neither writes a file."""
    import processing
    from qgis.core import QgsProcessingFeedback

    seen = result.setdefault("one_at_a_time", {})
    busy = os.path.join(OUT, "busy.gxf")
    yield Act(lambda: click(button))
    yield Wait("the export dialog", lambda: modal_named("frmTallowmere"))
    dialog = modal()
    try:
        processing.run("tallowmere:gxf", {"INPUT": layer.id(), "OUTPUT": busy})
        seen["algorithm_during_the_dialog"] = "no error"
    except Exception as error:
        seen["algorithm_during_the_dialog"] = str(error)
    yield Act(lambda: click(child(dialog, QPushButton, "cmdCancel")))
    yield Wait("the dialog gone", lambda: modal() is None or python_error())

    feedback = QgsProcessingFeedback()
    notes = []

    def click_once(progress):
        if not notes and progress > 0:
            action.trigger()
            item = iface.messageBar().currentItem()
            notes.append(item.text() if item is not None else "no note")
            notes.append(modal() is None)

    feedback.progressChanged.connect(click_once)
    processing.run("tallowmere:gxf", {"INPUT": layer.id(), "OUTPUT": os.path.join(OUT, "while-clicked.gxf")},
                   feedback=feedback)
    seen["click_during_the_algorithm"] = notes
    seen["busy_file"] = os.path.exists(busy)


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
    button, dialog = yield from open_dialog(window, "export-dialog.png")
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

    # The button is still the map's tool after Cancel: a drag brings the dialog back, and its
    # Convert exports the dragged subset.
    result["tool_after_cancel"] = iface.mapCanvas().mapTool() is not None and action.isChecked()
    yield from drag_subset(dialog, layer, "rubber-band-after-cancel.png", interactive=False)
    path = os.path.join(OUT, "qgis-after-cancel-subset-grid.dat")
    yield from export(dialog, "ZMAP GRID", path)
    result["exports"].append({"format": "ZMAP GRID", "path": path, "subset": result["boxes"]})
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
        shown = progress_dialog()
        result["progress_title"] = shown.windowTitle()
        bar = shown.findChild(QProgressBar, "bar")
        # Every value the bar takes from here on, up to the last before the dialog goes.
        values = result["progress_values"] = [bar.value()]
        result["progress_maximum"] = bar.maximum()
        bar.valueChanged.connect(values.append)
        screenshot("progress-dialog.png")

    yield from export(dialog, "ZMAP GRID", os.path.join(OUT, "large.dat"), progress())

    # A file chosen in the save dialog changes only when the export ran to its end: an existing
    # one stays as it was after a Cancel or a failed write, a new name leaves no file.
    kept = os.path.join(OUT, "kept")
    os.makedirs(kept)
    for name, ending in (("replaced-cancel.dat", "cancel"), ("replaced-fail.dat", "fail"),
                         ("new-cancel.dat", "cancel"), ("new-fail.dat", "fail")):
        path = os.path.join(kept, name)
        if name.startswith("replaced"):
            with open(path, "w") as old:
                old.write("the old file\n")
            os.chmod(path, 0o640)
        yield from export_ending(dialog, path, ending)
    yield Act(lambda: click(child(dialog, QPushButton, "cmdCancel")))
    yield Wait("the dialog gone", lambda: modal() is None)

    yield from algorithm_from_the_toolbox(layer, "tallowmere:gxf", os.path.join(OUT, "algorithm.gxf"))
    yield from one_export_at_a_time(layer, button, action)


# Held here: the timers hold their bound methods only weakly.
RUNNER = Runner(captions_scenario() if SCENARIO == "captions" else scenario())
RUNNER.start()
