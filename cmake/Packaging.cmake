# Where an installation puts what the build made, and the Debian package of it.
#
#   P/bin/tallowmere                        the command
#   P/lib/libtallowmere.so                  the add-in, found by the command in lib/ beside its
#   P/lib/libtallowmere_platform.so           bin/, and by the plugin beside the platform library
#   P/lib/qgis/plugins/libtallowmere_qgis.so  the QGIS plugin, in QGIS's own plugin folder when
#                                             P is QGIS's prefix (lib/qgis/plugins is QGIS's)
#
# Without a prefix of its own choosing, an installation goes where QGIS is installed (/usr for
# Debian's QGIS), so that QGIS finds the plugin.
if(QGIS_FOUND AND CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${QGIS_PREFIX} CACHE PATH "Install prefix: QGIS's own, so that QGIS finds the plugin" FORCE)
endif()

set_target_properties(tallowmere_cli PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
set_target_properties(tallowmere PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS tallowmere_cli RUNTIME DESTINATION bin)
install(TARGETS tallowmere tallowmere_platform LIBRARY DESTINATION lib)
if(TARGET tallowmere_qgis)
  install(TARGETS tallowmere_qgis LIBRARY DESTINATION ${QGIS_PLUGIN_SUBDIR})
endif()

# cpack -G DEB: one package with the command and the plugin. Its dependencies come from the
# libraries it links (dpkg-shlibdeps); QGIS itself it only enhances.
set(CPACK_PACKAGE_NAME tallowmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Raster layers to ZMAP grid, ZMAP XYZ and GXF files, in QGIS and on the command line")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Writes the first band of a raster, cell by cell, as a ZMAP grid, a ZMAP XYZ point file or a GXF grid,\n"
  "for the whole grid or a rectangle snapped to whole cells: the tallowmere command for any raster GDAL\n"
  "reads, and a QGIS plugin whose button opens the export dialog for the selected raster layer and drags\n"
  "the rectangle on the map.")
set(CPACK_PACKAGE_CONTACT "Tallowmere developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_ENHANCES qgis)
include(CPack)
