"""The end-to-end test of the QGIS plugin: real QGIS on a virtual display, driven by drive.py,
and every file it exported compared with what `tallowmere export` writes for the same request.

Usage: end_to_end.py [--qgis QGIS] [--xvfb XVFB] --plugin-dir DIR [--python-plugin-dir DIR] --command TALLOWMERE --addin LIBTALLOWMERE --make-sample MAKE_SAMPLE
                     [--gdal-plugins DIR] --work WORK

With --gdal-plugins, QGIS finds the GDAL drivers there (GDAL_DRIVER_PATH), and drive.py exports
through them on another thread than the plugin's (which must be refused, writing nothing) and on
QGIS's own (which must write the command's bytes) before it uses the plugin.

The test starts its own Xvfb, which picks a free display number itself, so that runs at the same
time do not meet. QGIS runs in a fresh profile under WORK with the plugin enabled and the sample
raster loaded; the add-in's registration store lives under WORK too. The screenshots land in
WORK/screenshots. After the whole scenario QGIS is started again with each font size its user
may choose (8, 11 and 14 points) to look at the export dialog's captions.

A QGIS that cannot start its Python, or that never runs the driver (a modal box waiting, say),
fails the test within a minute, with what QGIS printed.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The stamp lines of the ZMAP files carry the moment of the export.
MOMENT_LINES = ("FORMATTED FILE CREATION DATE", "FORMATTED FILE CREATION TIME")
QGIS_TIMEOUT_S = 600
# How long QGIS may take to run the driver once it is started.
DRIVER_START_TIMEOUT_S = 60
# What QGIS prints when its Python cannot start; it then waits in a modal box.
PYTHON_FAILED = "Python support will be disabled"
SCREEN = "1280x900x24"
# The font sizes a QGIS user may choose, smaller than, as large as and larger than the form's.
FONT_POINTS = (8, 11, 14)


def masked(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    return [b"<moment>" if any(m.encode() in line for m in MOMENT_LINES) else line for line in lines]


def sanitized(preload):
    """What starts QGIS with the sanitizers' runtime loaded first, as an instrumented plugin in an
    uninstrumented program needs. Leaks are not looked for in QGIS's process: QGIS itself keeps
    memory to its end; the plugin's own is checked by the host tests."""
    if not preload:
        return []
    options = os.environ.get("ASAN_OPTIONS", "")
    return ["env", "LD_PRELOAD=" + preload, "ASAN_OPTIONS=" + (options + ":" if options else "") + "detect_leaks=0"]


def write_profile(profile, plugin_dir, font_points=None, python_plugins=None):
    """A fresh QGIS profile with the plugin enabled, QGIS's font size setting when given, and the
    Python plugin of the Processing provider enabled when given."""
    settings = os.path.join(profile, "profiles", "default", "QGIS")
    os.makedirs(settings)
    with open(os.path.join(settings, "QGIS3.ini"), "w") as ini:
        if font_points is not None:
            ini.write(f"""[qgis]
stylesheet\\fontPointSize={font_points}

""")
        ini.write(f"""[plugins]
searchPathsForPlugins={plugin_dir}

[Plugins]
libtallowmere_qgis=true

[locale]
overrideFlag=true
userLocale=en_US
globalLocale=en_US

[Projections]
unknownCrsBehavior=NoAction
""")
        if python_plugins:
            ini.write("""
[PythonPlugins]
tallowmere_processing=true
""")


def algorithm_failures(result, command, sample, out, with_python_plugin):
    """What is wrong with the algorithm run from the toolbox: its file must be the command's."""
    export = result.get("algorithm_export")
    if export is None:
        return ["the algorithm dialog did not run"]
    failures = []
    if result.get("algorithm_dialog_title") != "Convert to GXF ASCII":
        failures.append("the algorithm dialog's title is %r" % result.get("algorithm_dialog_title"))
    ours = os.path.join(out, "command-algorithm.gxf")
    run = subprocess.run([command, "export", "-f", export["format"], "--layer-name", result["layer_name"], sample, ours],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if run.returncode != 0:
        failures.append("the command failed: " + run.stdout.decode(errors="replace"))
    elif masked(export["path"]) != masked(ours):
        failures.append("%s differs from %s; the dialog's log: %s" % (export["path"], ours, result.get("algorithm_log")))
    else:
        print("same as the command:", os.path.basename(export["path"]))
    # With the Python plugin enabled beside the C++ one, the provider is still there once.
    if with_python_plugin and "tallowmere_processing" not in result.get("python_plugins", []):
        failures.append("the Python plugin tallowmere_processing is not active: %r" % result.get("python_plugins"))
    if result.get("providers") != ["tallowmere"]:
        failures.append("the Tallowmere providers in QGIS's registry are %r" % result.get("providers"))
    busy = "another Tallowmere export is running in this program"
    seen = result.get("one_at_a_time", {})
    if busy not in seen.get("algorithm_during_the_dialog", ""):
        failures.append("an algorithm run while the button's dialog was open said %r"
                        % seen.get("algorithm_during_the_dialog"))
    if seen.get("busy_file") is not False:
        failures.append("the algorithm run while the button's dialog was open wrote a file")
    clicked = seen.get("click_during_the_algorithm", [])
    if len(clicked) != 2 or busy not in clicked[0] or clicked[1] is not True:
        failures.append("a click of the button while an algorithm ran gave %r" % clicked)
    return failures


def caption_failures(result, where):
    """Every caption of the dialog shows whole, in the application's font at the form's 11
    pixels or a smaller size."""
    failures = []
    for name, caption in result.get("captions", {}).items():
        if not caption["whole"] or not 8 <= caption["pixels"] <= 11 or caption["family"] != result["application_font"]:
            failures.append("with %s, the caption of %s: %r" % (where, name, caption))
    if len(result.get("captions", {})) != 12:
        failures.append("with %s, %d captioned controls instead of 12" % (where, len(result.get("captions", {}))))
    return failures


class Display:
    """An Xvfb server on a display number it chose itself (-displayfd): Xvfb takes the first
    number whose socket it can claim, so that two servers never share one."""

    def __init__(self, xvfb):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen([xvfb, "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                                       pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as told:
            number = told.readline().strip()
        if not number.isdigit():
            self.stop()
            raise RuntimeError("Xvfb did not start (status %r)" % self.server.poll())
        self.name = ":" + number

    def stop(self):
        self.server.terminate()
        try:
            self.server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()


class QgisRun:
    """One run of QGIS with the driver: its result (the driver's JSON), its exit status and what
    it printed; `failure` says why there is no result."""

    def __init__(self):
        self.result = None
        self.returncode = None
        self.log = ""
        self.failure = None


def plain(text):
    """QGIS's message as text: its HTML line breaks as lines, its markup tags dropped (a
    traceback's <module> is text)."""
    text = re.sub(r"<br\s*/?>", "\n", text)
    return re.sub(r"</?(font|pre|b|i|p)\b[^>]*>", "", text).replace("&nbsp;", " ")


def run_qgis(args, display, profile, config, raster, result_file, driver_environment):
    """Runs QGIS on `display` with `profile` and `raster`, driven by drive.py, and waits for it:
    at most DRIVER_START_TIMEOUT_S until the driver runs (QGIS is ended sooner when it says its
    Python cannot start), then at most QGIS_TIMEOUT_S in all."""
    run = QgisRun()
    started_file = result_file + ".started"
    environment = dict(os.environ, DISPLAY=display.name, XDG_CONFIG_HOME=config, TALLOWMERE_RESULT=result_file,
                       TALLOWMERE_STARTED=started_file, LANG="C.UTF-8", LC_ALL="C.UTF-8", **driver_environment)
    log_path = result_file + ".log"
    with open(log_path, "wb") as log:
        qgis = subprocess.Popen(
            sanitized(args.preload) + [args.qgis, "--profiles-path", profile, "--nologo", "--noversioncheck", raster,
                                       "--code", os.path.join(HERE, "drive.py")],
            env=environment, stdout=log, stderr=subprocess.STDOUT)
        began = time.monotonic()
        while qgis.poll() is None:
            waited = time.monotonic() - began
            printed = open(log_path, "rb").read().decode(errors="replace")
            told = [line for line in printed.splitlines() if PYTHON_FAILED in line]
            if told:
                run.failure = "QGIS cannot start its Python:\n" + plain(told[0].strip('"').replace('\\"', '"'))
            elif not os.path.exists(started_file) and waited > DRIVER_START_TIMEOUT_S:
                run.failure = "QGIS did not run the driver within %d s" % DRIVER_START_TIMEOUT_S
            elif waited > QGIS_TIMEOUT_S:
                run.failure = "QGIS did not end within %d s" % QGIS_TIMEOUT_S
            if run.failure is not None:
                qgis.kill()
                break
            time.sleep(0.2)
        run.returncode = qgis.wait()
    run.log = open(log_path, "rb").read().decode(errors="replace")
    if run.failure is None and not os.path.exists(result_file):
        run.failure = "QGIS ended (status %d) without the driver's result" % run.returncode
    if run.failure is None:
        with open(result_file) as f:
            run.result = json.load(f)
    return run


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qgis", default="qgis")
    parser.add_argument("--xvfb", default="Xvfb")
    parser.add_argument("--preload", help="a library QGIS is started with (the sanitizers' runtime)")
    parser.add_argument("--plugin-dir", required=True)
    parser.add_argument("--python-plugin-dir", help="where the Python plugin tallowmere_processing is, enabled too")
    parser.add_argument("--command", required=True)
    parser.add_argument("--addin", required=True)
    parser.add_argument("--make-sample", required=True)
    parser.add_argument("--gdal-plugins", help="the GDAL plugin's folder, to export through the drivers too")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    args.addin = os.path.realpath(args.addin)

    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    out, screenshots, profile, config = (os.path.join(work, d) for d in ("out", "screenshots", "profile", "config"))
    for folder in (out, screenshots, config):
        os.makedirs(folder)
    write_profile(profile, os.path.abspath(args.plugin_dir), python_plugins=args.python_plugin_dir)
    sample = os.path.join(work, "sample-dem.tif")
    subprocess.run([args.make_sample, sample], check=True, stdout=subprocess.DEVNULL)
    large = os.path.join(work, "large.tif")
    subprocess.run(["gdal_translate", "-q", "-outsize", "1000%", "1000%", sample, large], check=True)

    display = Display(args.xvfb)
    try:
        driver = dict(TALLOWMERE_OUT=out, TALLOWMERE_SCREENSHOTS=screenshots, TALLOWMERE_BIG_RASTER=large)
        if args.python_plugin_dir:
            driver["QGIS_PLUGINPATH"] = os.path.abspath(args.python_plugin_dir)
        if args.gdal_plugins:
            driver.update(GDAL_DRIVER_PATH=os.path.abspath(args.gdal_plugins), TALLOWMERE_GDAL="1")
        run = run_qgis(args, display, profile, config, sample, os.path.join(work, "result.json"), driver)
        if run.failure is not None:
            print(run.log)
            print("FAILED:", run.failure)
            return 1
        result = run.result
        looks = {}
        for points in FONT_POINTS:
            look_profile = os.path.join(work, "profile-%dpt" % points)
            write_profile(look_profile, os.path.abspath(args.plugin_dir), font_points=points)
            looks[points] = run_qgis(args, display, look_profile, config, sample,
                                     os.path.join(work, "result-%dpt.json" % points),
                                     dict(TALLOWMERE_SCENARIO="captions", TALLOWMERE_SCREENSHOTS=screenshots,
                                          TALLOWMERE_FONT_POINTS=str(points)))
    finally:
        display.stop()
    log = run.log
    print(json.dumps(result, indent=1))
    failures = []
    if not result["ok"]:
        print(log)
        failures.append("the driver failed: " + result.get("error", "?"))
        failures += ["QGIS logged: " + line for line in result.get("qgis_log", [])]
    elif run.returncode != 0:
        print(log)
        failures.append("QGIS did not end cleanly after the plugin's unload (status %d)" % run.returncode)
    store = os.path.join(config, "tallowmere", "classes.reg")
    if not os.path.exists(store) or "LibraryPath=" + args.addin not in open(store).read():
        failures.append("the user's registration store does not record " + args.addin)

    expected_plugin = {
        "toolbar_title": "Grid Conversion Tools", "text": "Tallowmere",
        "status_tip": "Convert arc grid to an Ascii file", "checkable": True, "in_raster_menu": True,
        "listed": True,
    }
    for key, value in expected_plugin.items():
        if result.get("plugin", {}).get(key) != value:
            failures.append("plugin %s is %r, not %r" % (key, result.get("plugin", {}).get(key), value))
    # QGIS's shortcut manager marks up the tooltips of the actions it knows.
    if "Convert arc grid to an Ascii file" not in result.get("plugin", {}).get("tooltip", ""):
        failures.append("the tooltip is %r" % result.get("plugin", {}).get("tooltip"))
    if result.get("dialog_title") != "Tallowmere Conversion Tool":
        failures.append("the dialog's title is %r" % result.get("dialog_title"))
    if not result.get("tool_checked"):
        failures.append("the button was not the canvas's tool while its dialog was shown")
    if result.get("progress_title") != "Tallowmere Converter":
        failures.append("the progress dialog's title is %r" % result.get("progress_title"))
    # One bar for the whole job over the large raster's three blocks of columns: it never goes
    # back, and is full at the end.
    values = result.get("progress_values", [])
    if not values or values != sorted(values) or values[-1] != result.get("progress_maximum"):
        failures.append("the progress bar went %r, up to %r" % (values, result.get("progress_maximum")))
    # The save dialog opens in the temporary folder first, then in the folder last saved to, the
    # add-in's suggested name kept; QGIS keeps the folder for its next session.
    dialogs = result.get("save_dialogs", [])
    if [d["folder"] for d in dialogs[1:]] != [os.path.realpath(out)] * (len(dialogs) - 1):
        failures.append("the save dialogs opened in %r" % [d["folder"] for d in dialogs])
    if not dialogs or not all(d["name"].startswith("Quill") for d in dialogs):
        failures.append("the save dialogs suggested %r" % [d["name"] for d in dialogs])
    settings = open(os.path.join(profile, "profiles", "default", "QGIS", "QGIS3.ini")).read()
    if "lastSaveFolder=" + out not in settings:
        failures.append("QGIS's settings do not keep the folder last saved to, " + out)
    if not result.get("tool_after_cancel"):
        failures.append("the button was not the canvas's tool after Cancel")
    if result.get("rubber_bands") != [1, 1, 1]:
        failures.append("%r rubber bands were on the canvas during the drags" % result.get("rubber_bands"))
    # The sample's own coordinate system is the project's; the second drag is on a map in another.
    if result.get("map_crs") != "EPSG:25832" or result.get("turned_map_crs") != "EPSG:4326":
        failures.append("the map was in %r and %r" % (result.get("map_crs"), result.get("turned_map_crs")))
    xmin, xmax, ymin, ymax = result.get("layer_extent", [0, 0, 0, 0])
    for boxes in result.get("dragged_boxes", []):
        x1, x2, y1, y2 = (float(box) for box in boxes)
        if not (xmin < x1 < x2 < xmax and ymin < y1 < y2 < ymax):
            failures.append("the tool's boxes %r are not in the layer's coordinates" % boxes)
    failures += caption_failures(result, "QGIS's own font size")
    # Whatever font size QGIS's user has chosen, the dialog keeps the font it fits its captions.
    for points, look in looks.items():
        where = "a font size of %d points" % points
        if look.failure is not None or not look.result["ok"]:
            print(look.log)
            failures.append("with %s: %s" % (where, look.failure or "the driver failed: " + look.result.get("error", "?")))
            continue
        failures += caption_failures(look.result, where)
        fonts = {name: caption["pixels"] for name, caption in look.result.get("captions", {}).items()}
        if fonts != {name: caption["pixels"] for name, caption in result.get("captions", {}).items()}:
            failures.append("with %s the captions' pixel sizes are %r" % (where, fonts))

    # What Cancel and a failed write left of the files chosen in the save dialog.
    kept = result.get("kept", [])
    if [(k["ending"], k["replaces"]) for k in kept] != [("cancel", True), ("fail", True), ("cancel", False),
                                                        ("fail", False)]:
        failures.append("the kept-file cases ran as %r" % kept)
    for case in kept:
        name = os.path.basename(case["path"])
        if case["replaces"]:
            if not os.path.exists(case["path"]) or open(case["path"]).read() != "the old file\n":
                failures.append("%s was not left as it was after %s" % (name, case["ending"]))
            elif os.stat(case["path"]).st_mode & 0o7777 != 0o640:
                failures.append("%s lost its permissions after %s" % (name, case["ending"]))
            if name not in case.get("question", ""):
                failures.append("the overwrite question %r does not name %s" % (case.get("question"), name))
        elif os.path.exists(case["path"]):
            failures.append("%s was written although the export %s" % (name, case["ending"]))
        if case["left"]:
            failures.append("%s left %r beside it" % (name, case["left"]))
        if case["ending"] == "cancel" and not case.get("aside_while_running"):
            failures.append("no file was written aside of %s while the export ran" % name)
        if case["ending"] == "fail" and "Disk full" not in case.get("box", "") and "large" not in case.get("box", ""):
            failures.append("the failed write of %s showed %r" % (name, case.get("box")))

    if os.path.exists(os.path.join(out, "large.dat")):
        os.remove(os.path.join(out, "large.dat"))
    for export in result["exports"]:
        ours = os.path.join(out, "command-" + os.path.basename(export["path"]))
        command = [args.command, "export", "-f", export["format"], "--layer-name", result["layer_name"]]
        if "subset" in export:
            command += ["--subset"] + export["subset"]
        run = subprocess.run(command + [sample, ours], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if run.returncode != 0:
            failures.append("%s failed: %s" % (" ".join(command), run.stdout.decode(errors="replace")))
        elif not os.path.exists(export["path"]):
            failures.append("QGIS wrote no " + export["path"])
        elif masked(export["path"]) != masked(ours):
            failures.append("%s differs from %s" % (export["path"], ours))
        else:
            print("same as the command:", os.path.basename(export["path"]))
    if len(result["exports"]) != 8:
        failures.append("%d exports instead of 8" % len(result["exports"]))
    failures += algorithm_failures(result, args.command, sample, out, args.python_plugin_dir is not None)
    if args.gdal_plugins:
        gdal = result.get("gdal", {})
        if "TallowmereGXF: Tallowmere runs on another thread" not in gdal.get("worker_error", ""):
            failures.append("the GDAL export on another thread ended with %r" % gdal.get("worker_error"))
        if gdal.get("worker_wrote", True):
            failures.append("the GDAL export on another thread left a file")
        ours = os.path.join(out, "command-gdal-main.gxf")
        subprocess.run([args.command, "export", "-f", "gxf", "--layer-name", result["layer_name"], sample, ours],
                       check=True)
        if gdal.get("main_error") or masked(gdal["main_path"]) != masked(ours):
            failures.append("the GDAL export on QGIS's thread (%r) differs from the command's" % gdal.get("main_error"))
        else:
            print("same as the command: gdal-main.gxf")
    for shot in ("plugin-manager.png", "export-dialog.png", "rubber-band.png", "rubber-band-turned.png",
                 "rubber-band-after-cancel.png", "progress-dialog.png", "algorithm-dialog.png") + tuple(
                     "export-dialog-%dpt.png" % points for points in FONT_POINTS):
        if not os.path.exists(os.path.join(screenshots, shot)):
            failures.append("no screenshot " + shot)

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
