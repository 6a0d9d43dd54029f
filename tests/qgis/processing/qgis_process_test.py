"""The Processing algorithms through qgis_process, as a script uses them: the Python plugin
tallowmere_processing found through QGIS_PLUGINPATH and enabled in a throw-away home, the three
algorithms listed, and each run, whole and with --EXTENT, writing the command's bytes (the ZMAP
stamp's date and time lines apart); --json output parses; a refused run leaves no file.

Usage: qgis_process_test.py --qgis-process QGIS_PROCESS [--preload LIBRARY] --python-plugins DIR
                            --command TALLOWMERE --make-sample MAKE_SAMPLE --work WORK

With --preload (the sanitizers' runtime), qgis_process, itself not instrumented, starts with it
loaded first, as the instrumented plugin module needs; leaks are not looked for in its process.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

MOMENT_LINES = (b"FORMATTED FILE CREATION DATE", b"FORMATTED FILE CREATION TIME")
ALGORITHMS = [("tallowmere:zmapgrid", "ZMAP GRID", "dat"), ("tallowmere:zmapxyz", "ZMAP XYZ", "dat"),
              ("tallowmere:gxf", "GXF ASCII", "gxf")]
# Whole cells of the sample, and a rectangle off the cell edges.
SUBSET = ["413012.5", "415490", "6548010", "6549987.25"]
TIMEOUT_S = 120


def masked(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    return [b"<moment>" if any(m in line for m in MOMENT_LINES) else line for line in lines]


def main():
    parser = argparse.ArgumentParser()
    for option in ("--qgis-process", "--python-plugins", "--command", "--make-sample", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--preload")
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    home = os.path.join(work, "home")
    os.makedirs(home)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       QGIS_PLUGINPATH=os.path.abspath(args.python_plugins), QT_QPA_PLATFORM="offscreen",
                       LANG="C.UTF-8", LC_ALL="C.UTF-8")
    if args.preload:
        options = os.environ.get("ASAN_OPTIONS", "")
        environment.update(LD_PRELOAD=args.preload,
                           ASAN_OPTIONS=(options + ":" if options else "") + "detect_leaks=0")
    failures = []

    def qgis_process(*arguments):
        return subprocess.run([args.qgis_process] + list(arguments), cwd=work, env=environment,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT_S)

    sample = os.path.join(work, "dem.tif")
    subprocess.run([args.make_sample, sample], check=True, stdout=subprocess.DEVNULL)
    enabled = qgis_process("plugins", "enable", "tallowmere_processing")
    if enabled.returncode != 0:
        failures.append("plugins enable failed: " + enabled.stderr.decode(errors="replace"))
    listed = qgis_process("list").stdout.decode(errors="replace")
    for algorithm, _, _ in ALGORITHMS:
        if algorithm not in listed:
            failures.append(algorithm + " is not listed:\n" + listed)

    for algorithm, format_text, extension in ALGORITHMS:
        for subset in (None, SUBSET):
            name = algorithm.split(":")[1] + ("-subset" if subset else "-whole") + "." + extension
            ours, theirs = os.path.join(work, "qgis-" + name), os.path.join(work, "command-" + name)
            arguments = ["--json", "run", algorithm, "--INPUT=" + sample, "--OUTPUT=" + ours]
            command = [args.command, "export", "-f", format_text, sample, theirs]
            if subset:
                arguments.insert(4, "--EXTENT=" + ",".join(subset))
                command[4:4] = ["--subset"] + subset
            run = qgis_process(*arguments)
            subprocess.run(command, check=True)
            if run.returncode != 0:
                failures.append("%s failed (%d): %s" % (" ".join(arguments), run.returncode,
                                                       run.stderr.decode(errors="replace")))
                continue
            try:
                results = json.loads(run.stdout)["results"]
            except (ValueError, KeyError) as error:
                failures.append("%s: the output is no JSON with results (%s): %r" % (name, error, run.stdout[:400]))
                continue
            if results.get("OUTPUT") != ours:
                failures.append("%s: OUTPUT is %r" % (name, results.get("OUTPUT")))
            if masked(ours) != masked(theirs):
                failures.append("%s differs from the command's %s" % (ours, theirs))
            else:
                print("same as the command:", name)

    # A rectangle beside the raster covers none of its cells: refused, and no file.
    refused = os.path.join(work, "refused.dat")
    run = qgis_process("run", "tallowmere:zmapgrid", "--INPUT=" + sample, "--EXTENT=0,10,0,10",
                       "--OUTPUT=" + refused)
    said = (run.stdout + run.stderr).decode(errors="replace")
    if run.returncode == 0 or os.path.exists(refused) or "EXTENT" not in said:
        failures.append("a rectangle beside the raster gave status %d, file %s: %s" % (
            run.returncode, os.path.exists(refused), said))

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
