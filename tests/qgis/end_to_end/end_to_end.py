"""The end-to-end test of the QGIS plugin: real QGIS on a virtual display, driven by drive.py,
and every file it exported compared with what `tallowmere export` writes for the same request.

Usage: end_to_end.py [--qgis QGIS] [--xvfb-run XVFB_RUN] --plugin-dir DIR --command TALLOWMERE --addin LIBTALLOWMERE --make-sample MAKE_SAMPLE
                     [--gdal-plugins DIR] --work WORK

With --gdal-plugins, QGIS finds the GDAL drivers there (GDAL_DRIVER_PATH), and drive.py exports
through them on another thread than the plugin's (which must be refused, writing nothing) and on
QGIS's own (which must write the command's bytes) before it uses the plugin.

QGIS runs in a fresh profile under WORK with the plugin enabled and the sample raster loaded;
the add-in's registration store lives under WORK too. The screenshots land in WORK/screenshots.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The stamp lines of the ZMAP files carry the moment of the export.
MOMENT_LINES = ("FORMATTED FILE CREATION DATE", "FORMATTED FILE CREATION TIME")
QGIS_TIMEOUT_S = 600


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


def write_profile(profile, plugin_dir):
    settings = os.path.join(profile, "profiles", "default", "QGIS")
    os.makedirs(settings)
    with open(os.path.join(settings, "QGIS3.ini"), "w") as ini:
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qgis", default="qgis")
    parser.add_argument("--xvfb-run", default="xvfb-run")
    parser.add_argument("--preload", help="a library QGIS is started with (the sanitizers' runtime)")
    parser.add_argument("--plugin-dir", required=True)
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
    write_profile(profile, os.path.abspath(args.plugin_dir))
    sample = os.path.join(work, "sample-dem.tif")
    subprocess.run([args.make_sample, sample], check=True, stdout=subprocess.DEVNULL)
    large = os.path.join(work, "large.tif")
    subprocess.run(["gdal_translate", "-q", "-outsize", "1000%", "1000%", sample, large], check=True)

    result_file = os.path.join(work, "result.json")
    environment = dict(os.environ, XDG_CONFIG_HOME=config, TALLOWMERE_OUT=out, TALLOWMERE_RESULT=result_file,
                       TALLOWMERE_SCREENSHOTS=screenshots, TALLOWMERE_BIG_RASTER=large, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    if args.gdal_plugins:
        environment.update(GDAL_DRIVER_PATH=os.path.abspath(args.gdal_plugins), TALLOWMERE_GDAL="1")
    qgis = subprocess.run(
        [args.xvfb_run, "-a", "-s", "-screen 0 1280x900x24"] + sanitized(args.preload) + [args.qgis, "--profiles-path", profile, "--nologo",
         "--noversioncheck", sample, "--code", os.path.join(HERE, "drive.py")],
        env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=QGIS_TIMEOUT_S)
    log = qgis.stdout.decode(errors="replace")
    if not os.path.exists(result_file):
        print(log)
        print("QGIS ended (status %d) without the driver's result" % qgis.returncode)
        return 1
    with open(result_file) as f:
        result = json.load(f)
    print(json.dumps(result, indent=1))
    failures = []
    if not result["ok"]:
        print(log)
        failures.append("the driver failed: " + result.get("error", "?"))
    elif qgis.returncode != 0:
        print(log)
        failures.append("QGIS did not end cleanly after the plugin's unload (status %d)" % qgis.returncode)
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
    if result.get("rubber_bands") != [1, 1]:
        failures.append("%r rubber bands were on the canvas during the drags" % result.get("rubber_bands"))
    # The sample's own coordinate system is the project's; the second drag is on a map in another.
    if result.get("map_crs") != "EPSG:25832" or result.get("turned_map_crs") != "EPSG:4326":
        failures.append("the map was in %r and %r" % (result.get("map_crs"), result.get("turned_map_crs")))
    xmin, xmax, ymin, ymax = result.get("layer_extent", [0, 0, 0, 0])
    for boxes in result.get("dragged_boxes", []):
        x1, x2, y1, y2 = (float(box) for box in boxes)
        if not (xmin < x1 < x2 < xmax and ymin < y1 < y2 < ymax):
            failures.append("the tool's boxes %r are not in the layer's coordinates" % boxes)
    # Every caption of the dialog shows whole, in the application's font at the form's 11
    # pixels or a smaller size.
    for name, caption in result.get("captions", {}).items():
        if not caption["whole"] or not 8 <= caption["pixels"] <= 11 or caption["family"] != result["application_font"]:
            failures.append("the caption of %s: %r" % (name, caption))
    if len(result.get("captions", {})) != 12:
        failures.append("%d captioned controls instead of 12" % len(result.get("captions", {})))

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
    if len(result["exports"]) != 7:
        failures.append("%d exports instead of 7" % len(result["exports"]))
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
                 "progress-dialog.png"):
        if not os.path.exists(os.path.join(screenshots, shot)):
            failures.append("no screenshot " + shot)

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
