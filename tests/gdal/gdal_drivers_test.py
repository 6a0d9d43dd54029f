"""The GDAL drivers as their users meet them: gdal_translate and gdalinfo run as programs, and
Python's osgeo.gdal in this process, with the plugin of the build found through GDAL_DRIVER_PATH.
Every file a driver writes is compared byte for byte with the file the tallowmere command, run as a
process, writes from the same cells (the creation date and time lines of the ZMAP stamps apart).

    python3 gdal_drivers_test.py --plugins DIR --command TALLOWMERE --make-sample MAKE --work DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import unittest

ARGS = None
DRIVERS = {  # driver: the command's format and the file's extension
    "TallowmereZMAP": ("zmap-grid", "dat"),
    "TallowmereZMAPXYZ": ("zmap-xyz", "xyz"),
    "TallowmereGXF": ("gxf", "gxf"),
}
# Cells 10 to 69 of columns and 20 to 99 of rows of the sample (25 m cells from 412000, 6551000).
SUBSET = (412250.0, 413725.0, 6548525.0, 6550500.0)
SUBSET_TEXT = ",".join(repr(v) for v in SUBSET)


def gdal_environment():
    env = dict(os.environ)
    env["GDAL_DRIVER_PATH"] = ARGS.plugins
    return env


def run(*command, check=True):
    done = subprocess.run(command, env=gdal_environment(), capture_output=True, text=True)
    if check and done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} exited with {done.returncode}\n{done.stdout}{done.stderr}")
    return done


def unstamped(path):
    """The file's bytes without the ZMAP stamps' creation date and time lines."""
    with open(path, "rb") as file:
        lines = file.read().split(b"\n")
    return b"\n".join(line for line in lines if b"FORMATTED FILE CREATION " not in line)


def work(name):
    return os.path.join(ARGS.work, name)


class Fixture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from osgeo import gdal

        gdal.UseExceptions()
        cls.gdal = gdal
        os.makedirs(ARGS.work, exist_ok=True)
        cls.dem = work("dem.tif")
        if not os.path.exists(cls.dem):
            run(ARGS.make_sample, cls.dem)

    def setUp(self):
        self.folder = work(self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def command_export(self, driver, source, layer_name, subset=None):
        """The command's file for `source`, the driver's format, the layer name and subset."""
        format_name, extension = DRIVERS[driver]
        out = self.path(f"command-{len(os.listdir(self.folder))}.{extension}")
        options = ["--subset", *map(repr, subset)] if subset else []
        run(ARGS.command, "export", "-f", format_name, "--layer-name", layer_name, "--quiet", *options, source, out)
        return out

    def assertSameExport(self, written, expected):
        self.assertTrue(os.path.exists(written), f"{written} was not written")
        self.assertEqual(unstamped(written), unstamped(expected), f"{written} differs from the command's {expected}")

    def assertNoAsideFiles(self):
        left = [name for name in os.listdir(self.folder) if name.startswith(".")]
        self.assertEqual(left, [], "a file written aside was left")


class Registration(Fixture):
    def test_gdalinfo_lists_the_three_drivers(self):
        formats = run("gdalinfo", "--formats").stdout
        for driver in DRIVERS:
            self.assertRegex(formats, rf"\n\s*{driver} -raster- \(r?wv?\): .*Tallowmere")

    def test_each_driver_says_what_it_writes_and_takes_the_options(self):
        gdal = self.gdal
        for driver in DRIVERS:
            with self.subTest(driver=driver):
                found = gdal.GetDriverByName(driver)
                self.assertEqual(found.GetMetadataItem("DCAP_RASTER"), "YES")
                self.assertEqual(found.GetMetadataItem("DCAP_CREATECOPY"), "YES")
                self.assertIsNone(found.GetMetadataItem("DCAP_CREATE"))
                self.assertIn("Tallowmere", found.LongName)
                self.assertTrue(found.HelpTopic)
                options = found.GetMetadataItem("DMD_CREATIONOPTIONLIST")
                for option in ("LAYER_NAME", "SUBSET", "THREADS"):
                    self.assertIn(f"name='{option}'".replace("'", '"'), options.replace("'", '"'))
                self.assertEqual(found.GetMetadataItem("DMD_EXTENSION"), "gxf" if driver == "TallowmereGXF" else None)

    def test_registering_loads_nothing_of_tallowmere_and_an_export_loads_its_library(self):
        script = (
            "from osgeo import gdal\n"
            "gdal.AllRegister()\n"
            "assert gdal.GetDriverByName('TallowmereGXF') is not None\n"
            "print('before', 'libtallowmere' in open('/proc/self/maps').read())\n"
            f"gdal.Translate({self.path('x.gxf')!r}, {self.dem!r}, format='TallowmereGXF')\n"
            "maps = open('/proc/self/maps').read()\n"
            "print('after', 'libtallowmere_gdal.so' in maps, 'libtallowmere_platform.so' in maps)\n"
        )
        out = run(sys.executable, "-c", script).stdout
        self.assertIn("before False", out)
        self.assertIn("after True True", out)

    def test_gdal_still_opens_its_own_gxf_and_zmap_files(self):
        gdal = self.gdal
        grid = self.command_export("TallowmereZMAP", self.dem, "dem")
        gxf = self.command_export("TallowmereGXF", self.dem, "dem")
        xyz = self.command_export("TallowmereZMAPXYZ", self.dem, "dem")
        gdal_xyz = self.path("gdal.xyz")
        gdal.Translate(gdal_xyz, self.dem, format="XYZ")
        for path, driver in ((grid, "ZMap"), (gxf, "GXF"), (xyz, "TallowmereZMAPXYZ"), (gdal_xyz, "XYZ")):
            with self.subTest(driver=driver):
                self.assertEqual(gdal.Open(path).GetDriver().ShortName, driver)
                self.assertIn(f"Driver: {driver}/", run("gdalinfo", path).stdout)

    def test_choosing_by_extension_finds_tallowmere_gxf_only(self):
        out = self.path("by-extension.gxf")
        run("gdal_translate", "-q", self.dem, out)  # no -of: GDAL picks the driver by extension
        self.assertSameExport(out, self.command_export("TallowmereGXF", self.dem, "by-extension"))
        self.assertEqual(self.gdal.GetDriverByName("TallowmereZMAP").GetMetadataItem("DMD_EXTENSIONS"), None)


class Translate(Fixture):
    """gdal_translate -of each driver, whole and with SUBSET, from each kind of source."""

    def sources(self):
        """(name, gdal_translate's source arguments, a GeoTIFF of the same first band's cells)."""
        gdal = self.gdal
        window = (412500, 414000, 6550000, 6548000)  # -projwin ulx uly lrx lry
        cut = self.path("projwin.tif")
        gdal.Translate(cut, self.dem, projWin=[window[0], window[2], window[1], window[3]])
        two_bands = self.path("two-bands.tif")
        source = gdal.Open(self.dem)
        made = gdal.GetDriverByName("GTiff").Create(two_bands, source.RasterXSize, source.RasterYSize, 2,
                                                    gdal.GDT_Float32)
        made.SetGeoTransform(source.GetGeoTransform())
        cells = source.GetRasterBand(1).ReadRaster()
        made.GetRasterBand(1).Fill(7.0)
        made.GetRasterBand(2).WriteRaster(0, 0, source.RasterXSize, source.RasterYSize, cells)
        made.GetRasterBand(2).SetNoDataValue(-9999)
        made = None
        vrt = self.path("dem.vrt")
        gdal.Translate(vrt, self.dem, format="VRT")
        return [
            ("geotiff", [self.dem], self.dem),
            ("projwin", ["-projwin", *map(str, (window[0], window[2], window[1], window[3])), self.dem], cut),
            ("band 2", ["-b", "2", two_bands], self.dem),
            ("vrt", [vrt], self.dem),
        ]

    def test_gdal_translate_writes_the_commands_bytes(self):
        for name, source_args, reference in self.sources():
            for driver, (_, extension) in DRIVERS.items():
                for subset in (None, SUBSET):
                    with self.subTest(source=name, driver=driver, subset=subset is not None):
                        out = self.path(f"{name.replace(' ', '-')}-{driver}{'-subset' if subset else ''}.{extension}")
                        options = ["-co", f"SUBSET={SUBSET_TEXT}"] if subset else []
                        run("gdal_translate", "-q", "-of", driver, *options, *source_args, out)
                        layer = os.path.splitext(os.path.basename(out))[0]
                        self.assertSameExport(out, self.command_export(driver, reference, layer, subset))
        self.assertNoAsideFiles()

    def test_layer_name_and_threads_options(self):
        for driver, (_, extension) in DRIVERS.items():
            for threads in ("1", "3", "ALL_CPUS"):
                with self.subTest(driver=driver, threads=threads):
                    out = self.path(f"{driver}-{threads}.{extension}")
                    run("gdal_translate", "-q", "-of", driver, "-co", "LAYER_NAME=Top, Reservoir", "-co",
                        f"THREADS={threads}", self.dem, out)
                    self.assertSameExport(out, self.command_export(driver, self.dem, "Top, Reservoir"))

    def test_python_translate_from_memory_with_options_and_a_callback(self):
        gdal = self.gdal
        gdal.Translate("/vsimem/dem.tif", self.dem)
        in_memory = gdal.GetDriverByName("MEM").CreateCopy("", gdal.Open(self.dem))
        try:
            for source_name, source in (("vsimem", "/vsimem/dem.tif"), ("MEM", in_memory)):
                for driver, (_, extension) in DRIVERS.items():
                    with self.subTest(source=source_name, driver=driver):
                        seen = []

                        def progress(done, message, data):
                            seen.append(done)
                            return 1

                        out = self.path(f"{source_name}-{driver}.{extension}")
                        written = gdal.Translate(out, source, format=driver, callback=progress,
                                                 creationOptions=["LAYER_NAME=dem", f"SUBSET={SUBSET_TEXT}"])
                        self.assertIsNotNone(written)
                        written = None
                        self.assertSameExport(out, self.command_export(driver, self.dem, "dem", SUBSET))
                        self.assertGreater(len(seen), 2)
                        self.assertEqual(seen, sorted(seen), "the progress went back")
                        self.assertEqual(seen[-1], 1.0)
        finally:
            gdal.Unlink("/vsimem/dem.tif")


class Refusals(Fixture):
    """Cancel, failure and refusal leave no file, and an existing output as it was."""

    KEPT = b"an existing output, which no GDAL driver recognises\n"

    def cases(self):
        gdal = self.gdal
        rotated = self.path("rotated.vrt")
        gdal.Translate(rotated, self.dem, format="VRT")
        dataset = gdal.Open(rotated, gdal.GA_Update)
        dataset.SetGeoTransform([412000, 25, 2, 6551000, 1, -25])
        dataset = None
        huge = self.path("huge.vrt")
        gdal.GetDriverByName("VRT").Create(huge, 4000000, 4000000, 1, gdal.GDT_Float64).FlushCache()
        no_cells = ",".join(map(str, (0, 10, 0, 10)))
        return [
            # (name, source, creation options, callback, a text of the error)
            ("cancelled at the start", self.dem, [], lambda done, message, data: 0, "stopped"),
            ("cancelled midway", self.dem, [], lambda done, message, data: 0 if done > 0.4 else 1, "stopped"),
            ("rotated", rotated, [], None, "rotated or sheared"),
            ("no cells", self.dem, [f"SUBSET={no_cells}"], None, "no cells to export"),
            ("block too large", huge, [], None, "more than one block may take"),
            ("bad subset", self.dem, ["SUBSET=1,2,x,4"], None, "not a finite number"),
            ("bad threads", self.dem, ["THREADS=many"], None, "THREADS=many"),
        ]

    def test_nothing_is_written_and_the_existing_output_stays(self):
        gdal = self.gdal
        for name, source, options, callback, error in self.cases():
            for driver, (_, extension) in DRIVERS.items():
                for existing in (False, True):
                    with self.subTest(case=name, driver=driver, existing=existing):
                        out = self.path(f"{name.replace(' ', '-')}-{driver}-{existing}.{extension}")
                        if existing:
                            with open(out, "wb") as file:
                                file.write(self.KEPT)
                        with self.assertRaises(RuntimeError) as raised:
                            gdal.Translate(out, source, format=driver, creationOptions=options, callback=callback)
                        message = str(raised.exception)
                        self.assertIn(error, message)
                        self.assertTrue(message.startswith(driver + ": "), message)
                        self.assertNotIn("\n", message)
                        if existing:
                            with open(out, "rb") as file:
                                self.assertEqual(file.read(), self.KEPT)
                        else:
                            self.assertFalse(os.path.exists(out))
                        self.assertNoAsideFiles()

    def test_gdal_translate_reports_the_failure_in_one_line(self):
        out = self.path("missing-folder/dem.gxf")
        done = run("gdal_translate", "-q", "-of", "TallowmereGXF", self.dem, out, check=False)
        self.assertNotEqual(done.returncode, 0)
        errors = [line for line in done.stderr.splitlines() if line.startswith("ERROR")]
        self.assertEqual(len(errors), 1, done.stderr)
        self.assertIn("TallowmereGXF: could not write " + out, errors[0])
        self.assertFalse(os.path.exists(out))

    def test_a_successful_translate_replaces_the_existing_output(self):
        out = self.path("replaced.gxf")
        with open(out, "wb") as file:
            file.write(self.KEPT)
        run("gdal_translate", "-q", "-of", "TallowmereGXF", self.dem, out)
        self.assertSameExport(out, self.command_export("TallowmereGXF", self.dem, "replaced"))


@unittest.skipUnless(shutil.which("qgis_process.bin"), "QGIS's qgis_process.bin is not installed")
class ProcessingTranslate(Fixture):
    """QGIS's Processing "Translate" (gdal:translate), which runs gdal_translate as a program."""

    def translate(self, output, extra=None):
        env = gdal_environment()
        env["QT_QPA_PLATFORM"] = "offscreen"
        env["QGIS_CUSTOM_CONFIG_PATH"] = self.path("qgis-profile")  # not the user's settings
        parameters = [f"INPUT={self.dem}", f"OUTPUT={output}"] + ([f"EXTRA={extra}"] if extra else [])
        done = subprocess.run(["qgis_process.bin", "run", "gdal:translate", "--", *parameters], env=env,
                              capture_output=True, text=True, timeout=300)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return done.stdout

    def test_the_gxf_extension_picks_tallowmere_gxf(self):
        out = self.path("translated.gxf")
        self.assertIn("gdal_translate -of TallowmereGXF", self.translate(out))
        self.assertSameExport(out, self.command_export("TallowmereGXF", self.dem, "translated"))

    def test_the_extra_parameters_pick_another_driver(self):
        out = self.path("translated.dat")
        self.translate(out, "-of TallowmereZMAP -co LAYER_NAME=dem")
        self.assertSameExport(out, self.command_export("TallowmereZMAP", self.dem, "dem"))


class ZmapXyzReadBack(Fixture):
    def gxf_window(self, subset):
        """Columns, rows and the first cell's centre of the command's GXF export."""
        with open(self.command_export("TallowmereGXF", self.dem, "dem", subset), encoding="ascii") as file:
            lines = [line.strip() for line in file]
        value = {key: lines[lines.index(key) + 1] for key in ("#POINTS", "#ROWS", "#XORIGIN", "#YORIGIN")}
        return int(value["#POINTS"]), int(value["#ROWS"]), float(value["#XORIGIN"]), float(value["#YORIGIN"])

    def test_round_trip_gives_the_grid_and_its_null_cells(self):
        gdal = self.gdal
        source = gdal.Open(self.dem)
        band = source.GetRasterBand(1)
        cells = band.ReadAsArray() if hasattr(band, "ReadAsArray") else None
        for subset in (None, SUBSET):
            with self.subTest(subset=subset is not None):
                out = self.path(f"round-trip{'-subset' if subset else ''}.xyz")
                options = [f"SUBSET={SUBSET_TEXT}"] if subset else []
                gdal.Translate(out, self.dem, format="TallowmereZMAPXYZ", creationOptions=options)
                back = gdal.Open(out)
                self.assertEqual(back.GetDriver().ShortName, "TallowmereZMAPXYZ")
                gt = source.GetGeoTransform()
                # The window as the command's GXF file of the same cells states it.
                columns, rows, x_origin, y_origin = self.gxf_window(subset)
                left = round((x_origin - gt[1] / 2 - gt[0]) / gt[1])
                top = round((gt[3] - (y_origin - gt[5] / 2)) / -gt[5])
                self.assertEqual((back.RasterXSize, back.RasterYSize), (columns, rows))
                expected = (gt[0] + left * gt[1], gt[1], 0.0, gt[3] + top * gt[5], 0.0, gt[5])
                for got, want in zip(back.GetGeoTransform(), expected):
                    self.assertAlmostEqual(got, want, places=6)
                read = back.GetRasterBand(1)
                self.assertEqual(read.DataType, gdal.GDT_Float64)
                self.assertEqual(read.GetNoDataValue(), 1e30)
                if cells is not None:
                    window = cells[top:top + rows, left:left + columns]
                    got = read.ReadAsArray()
                    null = window == band.GetNoDataValue()
                    self.assertTrue(((got == 1e30) == null).all(), "the null cells differ")
                    self.assertLess(abs(got[~null] - window[~null]).max(), 1e-5 * abs(window[~null]).max())

    def test_only_our_files_are_claimed(self):
        gdal = self.gdal
        ours = self.command_export("TallowmereZMAPXYZ", self.dem, "dem")
        with open(ours, "rb") as file:
            text = file.read()
        changed = {
            "another header": text.replace(b"      DATA,      80,", b"      DATA,      81,"),
            "no stamp": text[text.index(b"@"):],
            "points only": text[text.index(b"@\n", text.index(b"Z VALUE")) + 2:],
        }
        for name, content in changed.items():
            with self.subTest(file=name):
                path = self.path(name.replace(" ", "-") + ".xyz")
                with open(path, "wb") as file:
                    file.write(content)
                try:
                    driver = gdal.Open(path).GetDriver().ShortName
                except RuntimeError:
                    driver = None
                self.assertNotEqual(driver, "TallowmereZMAPXYZ")

    def test_points_off_the_grid_fail_at_open_or_at_the_first_read(self):
        gdal = self.gdal
        with open(self.command_export("TallowmereZMAPXYZ", self.dem, "dem"), "rb") as file:
            lines = file.read().split(b"\n")
        first_point = 10
        rows = self.gdal.Open(self.dem).RasterYSize

        def swapped(a, b):
            changed = list(lines)
            changed[a], changed[b] = changed[b], changed[a]
            return changed

        cases = {
            # (the lines, whether the open already sees it)
            "first column out of order": (swapped(first_point + 2, first_point + 3), True),
            "a later column out of order": (swapped(first_point + 5 * rows + 2, first_point + 5 * rows + 3), False),
            "a point missing": (lines[:first_point + 7 * rows] + lines[first_point + 7 * rows + 1:], False),
        }
        for name, (changed, at_open) in cases.items():
            with self.subTest(case=name):
                path = self.path(name.replace(" ", "-") + ".xyz")
                with open(path, "wb") as file:
                    file.write(b"\n".join(changed))
                with self.assertRaises(RuntimeError) as raised:
                    opened = gdal.Open(path)  # kept: a band lives only as long as its dataset
                    opened.GetRasterBand(1).ReadRaster()
                self.assertIn("not a grid", str(raised.exception))
                if not at_open:
                    self.assertEqual(gdal.Open(path).RasterXSize, 240)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--plugins", required=True)
    parser.add_argument("--command", required=True)
    parser.add_argument("--make-sample", required=True)
    parser.add_argument("--work", required=True)
    ARGS, rest = parser.parse_known_args()
    # osgeo.gdal registers its drivers at import: the plugin's folder must be set before.
    os.environ["GDAL_DRIVER_PATH"] = ARGS.plugins
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
