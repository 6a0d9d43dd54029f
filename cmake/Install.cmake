# Where the build and an installation put what they make, the rules that install it, and the
# Debian package of it. The build tree has the installation's layout under the build folder, so
# that each host finds the add-in in the same way in both:
#
#   bin/tallowmere                        the command
#   lib/tallowmere/libtallowmere.so       the add-in and the platform library it runs on, in a
#   lib/tallowmere/libtallowmere_platform.so  folder that neither the system's loader nor QGIS
#                                         scans; both hosts reach the platform library through
#                                         their run path and find the add-in beside it
#   lib/qgis/plugins/libtallowmere_qgis.so  the QGIS plugin, alone in its folder: QGIS's own
#                                         plugin folder in an installation into QGIS's prefix
#                                         (lib/qgis/libtallowmere_qgis.so in the build)
#   share/qgis/python/plugins/tallowmere_processing/  the Python plugin that brings the plugin's
#                                         Processing provider to qgis_process, beside QGIS's own
#                                         Python plugins; it loads the plugin module by its path
#                                         relative to its own folder
#   lib/tallowmere/libtallowmere_gdal.so  the GDAL drivers' exports, which their plugin loads
#   lib/x86_64-linux-gnu/gdalplugins/gdal_Tallowmere.so  the GDAL plugin, in GDAL's plugin folder
#                                         as it lies under GDAL's prefix (Debian's GDAL:
#                                         /usr/lib/x86_64-linux-gnu/gdalplugins), where GDAL finds
#                                         it in an installation into GDAL's prefix; it reaches
#                                         the libraries' folder through its run path
#                                         (lib/gdalplugins/ in the build: GDAL_DRIVER_PATH)
#
# `cmake --install build --prefix P` gives a working P/bin/tallowmere; the default prefix is
# QGIS's own (/usr for Debian's QGIS) when QGIS's development files are found, so that QGIS finds
# the plugin, and CMake's /usr/local otherwise.

set(TALLOWMERE_PROGRAM_DIR "bin")
set(TALLOWMERE_LIBRARY_DIR "lib/tallowmere")
# The plugin's folder in the build, and in an installation the folder under QGIS's prefix in
# which QGIS looks for C++ plugins (as QGIS's own build recorded it in qgsconfig.h).
set(TALLOWMERE_QGIS_PLUGIN_BUILD_DIR "lib/qgis")
set(TALLOWMERE_QGIS_PLUGIN_DIR "lib/qgis/plugins")
set(qgis_data_dir "share/qgis")
if(QGIS_FOUND)
  file(STRINGS ${QGIS_INCLUDE_DIR}/qgsconfig.h qgis_config
       REGEX "^#define (CMAKE_INSTALL_PREFIX|QGIS_PLUGIN_SUBDIR|QGIS_DATA_SUBDIR) ")
  string(REGEX REPLACE ".*CMAKE_INSTALL_PREFIX \"([^\"]*)\".*" "\\1" QGIS_PREFIX "${qgis_config}")
  string(REGEX REPLACE ".*QGIS_PLUGIN_SUBDIR \"([^\"]*)\".*" "\\1" TALLOWMERE_QGIS_PLUGIN_DIR "${qgis_config}")
  string(REGEX REPLACE ".*QGIS_DATA_SUBDIR \"([^\"]*)\".*" "\\1" qgis_data_dir "${qgis_config}")
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX ${QGIS_PREFIX} CACHE PATH "Install prefix: QGIS's own, so that QGIS finds the plugin" FORCE)
  endif()
endif()

# QGIS's own Python plugins' folder, in the build and under the prefix.
set(TALLOWMERE_QGIS_PYTHON_PLUGIN_DIR "${qgis_data_dir}/python/plugins")
# GDAL's plugin folder, as GDAL's own build laid it out: gdalplugins beside GDAL's library, under
# GDAL's prefix (the CMake package's folder is LIBDIR/cmake/gdal).
set(TALLOWMERE_GDAL_PLUGIN_BUILD_DIR "lib/gdalplugins")
set(TALLOWMERE_GDAL_PLUGIN_DIR "lib/gdalplugins")
get_target_property(gdal_library GDAL::GDAL LOCATION)
if(gdal_library AND GDAL_DIR)
  get_filename_component(gdal_library_dir "${gdal_library}" DIRECTORY)
  get_filename_component(gdal_prefix "${GDAL_DIR}/../../../.." ABSOLUTE)
  file(RELATIVE_PATH gdal_library_subdir "${gdal_prefix}" "${gdal_library_dir}")
  if(NOT gdal_library_subdir MATCHES "^\\.\\.")
    set(TALLOWMERE_GDAL_PLUGIN_DIR "${gdal_library_subdir}/gdalplugins")
  endif()
endif()

# The run paths that lead each binary to the libraries' folder, from where it lies.
file(RELATIVE_PATH libraries_from_programs "/${TALLOWMERE_PROGRAM_DIR}" "/${TALLOWMERE_LIBRARY_DIR}")
file(RELATIVE_PATH libraries_from_built_plugin "/${TALLOWMERE_QGIS_PLUGIN_BUILD_DIR}" "/${TALLOWMERE_LIBRARY_DIR}")
file(RELATIVE_PATH libraries_from_plugin "/${TALLOWMERE_QGIS_PLUGIN_DIR}" "/${TALLOWMERE_LIBRARY_DIR}")
file(RELATIVE_PATH libraries_from_built_gdal_plugin "/${TALLOWMERE_GDAL_PLUGIN_BUILD_DIR}" "/${TALLOWMERE_LIBRARY_DIR}")
file(RELATIVE_PATH libraries_from_gdal_plugin "/${TALLOWMERE_GDAL_PLUGIN_DIR}" "/${TALLOWMERE_LIBRARY_DIR}")

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${TALLOWMERE_PROGRAM_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${TALLOWMERE_LIBRARY_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# Called once every target is defined. The component "command" is the command with the libraries
# it needs; "sample" the sample raster's generator, which `--component command` leaves out;
# "qgis" the plugin, which needs the libraries of "command"; "gdal" the GDAL plugin and its
# exports' library, which need them too.
function(tallowmere_install_rules)
  set_target_properties(tallowmere_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${libraries_from_programs}")
  set_target_properties(tallowmere PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS tallowmere_cli RUNTIME DESTINATION ${TALLOWMERE_PROGRAM_DIR} COMPONENT command)
  install(TARGETS tallowmere tallowmere_platform LIBRARY DESTINATION ${TALLOWMERE_LIBRARY_DIR} COMPONENT command)
  install(TARGETS tallowmere_make_sample RUNTIME DESTINATION ${TALLOWMERE_PROGRAM_DIR} COMPONENT sample)
  # The plugin loads the exports' library through its run path (dlopen searches the caller's);
  # that library finds the platform library beside it.
  set_target_properties(tallowmere_gdal_plugin PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${TALLOWMERE_GDAL_PLUGIN_BUILD_DIR}
    BUILD_RPATH "$ORIGIN/${libraries_from_built_gdal_plugin}"
    INSTALL_RPATH "$ORIGIN/${libraries_from_gdal_plugin}")
  set_target_properties(tallowmere_gdal_exports PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS tallowmere_gdal_exports LIBRARY DESTINATION ${TALLOWMERE_LIBRARY_DIR} COMPONENT gdal)
  install(TARGETS tallowmere_gdal_plugin LIBRARY DESTINATION ${TALLOWMERE_GDAL_PLUGIN_DIR} COMPONENT gdal)
  if(TARGET tallowmere_qgis)
    set_target_properties(tallowmere_qgis PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${TALLOWMERE_QGIS_PLUGIN_BUILD_DIR}
      BUILD_RPATH "$ORIGIN/${libraries_from_built_plugin}"
      INSTALL_RPATH "$ORIGIN/${libraries_from_plugin}")
    install(TARGETS tallowmere_qgis LIBRARY DESTINATION ${TALLOWMERE_QGIS_PLUGIN_DIR} COMPONENT qgis)
    tallowmere_processing_shim()
  endif()
endfunction()

# The Python plugin tallowmere_processing, made in the build's Python plugins folder and installed
# in QGIS's, each copy naming the plugin module by its path from there.
function(tallowmere_processing_shim)
  set(shim_source ${PROJECT_SOURCE_DIR}/hosts/qgis/processing/python)
  set(shim_dir ${TALLOWMERE_QGIS_PYTHON_PLUGIN_DIR}/tallowmere_processing)
  set(module_file "libtallowmere_qgis${CMAKE_SHARED_MODULE_SUFFIX}")
  configure_file(${shim_source}/metadata.txt.in ${CMAKE_BINARY_DIR}/${shim_dir}/metadata.txt @ONLY)
  file(RELATIVE_PATH TALLOWMERE_SHIM_MODULE "/${shim_dir}" "/${TALLOWMERE_QGIS_PLUGIN_BUILD_DIR}/${module_file}")
  configure_file(${shim_source}/__init__.py.in ${CMAKE_BINARY_DIR}/${shim_dir}/__init__.py @ONLY)
  file(RELATIVE_PATH TALLOWMERE_SHIM_MODULE "/${shim_dir}" "/${TALLOWMERE_QGIS_PLUGIN_DIR}/${module_file}")
  configure_file(${shim_source}/__init__.py.in ${CMAKE_CURRENT_BINARY_DIR}/installed_shim/__init__.py @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${shim_dir}/metadata.txt ${CMAKE_CURRENT_BINARY_DIR}/installed_shim/__init__.py
          DESTINATION ${shim_dir} COMPONENT qgis)
endfunction()

# cpack -G DEB: one package with the command and the plugin. Its dependencies come from the
# cpack -G DEB: one package with the command and the plugins. Its dependencies come from the
# libraries it links (dpkg-shlibdeps); QGIS itself it only enhances.
set(CPACK_PACKAGE_NAME tallowmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Raster layers to ZMAP grid, ZMAP XYZ and GXF files, in QGIS, GDAL and on the command line")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Writes the first band of a raster, cell by cell, as a ZMAP grid, a ZMAP XYZ point file or a GXF grid,\n"
  "for the whole grid or a rectangle snapped to whole cells: the tallowmere command for any raster GDAL\n"
  "reads, and a QGIS plugin whose button opens the export dialog for the selected raster layer and drags\n"
  "the rectangle on the map; and GDAL drivers (TallowmereZMAP, TallowmereZMAPXYZ, TallowmereGXF) through\n"
  "which gdal_translate, GDAL's Python bindings and QGIS's GDAL tools write the same files.")
set(CPACK_PACKAGE_CONTACT "Tallowmere developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_ENHANCES qgis)
include(CPack)
