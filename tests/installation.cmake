# What an installation holds, checked as `cmake --install` makes it and as the Debian package
# (`cpack -G DEB`) holds it:
#
#   bin/tallowmere, bin/tallowmere-make-sample     the command and the sample's generator
#   LIBRARY_DIR/libtallowmere.so, ..._platform.so  the add-in and its platform library
#   PLUGIN_DIR/libtallowmere_qgis.so               the QGIS plugin, alone in its folder (when built)
#   SHIM_DIR/metadata.txt, SHIM_DIR/__init__.py     the Python plugin of its Processing provider
#   LIBRARY_DIR/libtallowmere_gdal.so              the GDAL drivers' exports
#   GDAL_PLUGIN_DIR/gdal_Tallowmere.so             the GDAL plugin, in GDAL's plugin folder
#
# With PREFIX, the build is installed there and the installed command must load its platform
# library and its add-in from the prefix, not from the build, and export the sample raster to
# the same bytes as the built command; the plugin must load the prefix's platform library, beside
# which it finds the add-in; the GDAL plugin, found by GDAL in the prefix's plugin folder, must load
# the exports' library and the platform library of the prefix and write the command's bytes. With
# PACKAGES, the package is made there and must hold exactly those
# files under /usr.
#   cmake -DBUILD=... (-DPREFIX=... -DBUILT_COMMAND=... | -DPACKAGES=... -DDPKG_DEB=...)
#         -DLIBRARY_DIR=lib/tallowmere -DGDAL_PLUGIN_DIR=lib/x86_64-linux-gnu/gdalplugins
#         [-DPLUGIN_DIR=lib/qgis/plugins -DSHIM_DIR=share/qgis/python/plugins/tallowmere_processing]
#         [-DPRELOAD="LIBRARY..."] -P installation.cmake
# PRELOAD: what gdal_translate, not instrumented, preloads to load an instrumented plugin.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexited with ${status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

set(files bin/tallowmere bin/tallowmere-make-sample ${LIBRARY_DIR}/libtallowmere.so
          ${LIBRARY_DIR}/libtallowmere_platform.so ${LIBRARY_DIR}/libtallowmere_gdal.so
          ${GDAL_PLUGIN_DIR}/gdal_Tallowmere.so)
if(PLUGIN_DIR)
  list(APPEND files ${PLUGIN_DIR}/libtallowmere_qgis.so ${SHIM_DIR}/metadata.txt ${SHIM_DIR}/__init__.py)
endif()

if(PACKAGES)
  file(REMOVE_RECURSE "${PACKAGES}")
  run(${CMAKE_CPACK_COMMAND} -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${PACKAGES}")
  file(GLOB package "${PACKAGES}/tallowmere_*.deb")
  list(LENGTH package count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made \"${package}\", not one package")
  endif()
  # Its regular files, from the lines "-rw-r--r-- root/root SIZE DATE TIME ./usr/...".
  run(${DPKG_DEB} --contents "${package}")
  string(REPLACE "\n" ";" lines "${out}")
  set(packed "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^-.* \\./usr/(.*)$")
      list(APPEND packed ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(SORT packed)
  list(SORT files)
  if(NOT packed STREQUAL files)
    message(FATAL_ERROR "the package holds under /usr\n  ${packed}\nnot\n  ${files}")
  endif()
  run(${DPKG_DEB} --field "${package}" Package Enhances)
  if(NOT out MATCHES "Package: tallowmere\nEnhances: qgis")
    message(FATAL_ERROR "the package's fields are\n${out}")
  endif()
  file(REMOVE_RECURSE "${PACKAGES}")
  return()
endif()

file(REMOVE_RECURSE "${PREFIX}")
run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}")
foreach(file IN LISTS files)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "the installation holds no ${file}")
  endif()
endforeach()

# The loader finds the platform library in the prefix, through the program's own run path.
run(${CMAKE_COMMAND} -E env LD_TRACE_LOADED_OBJECTS=1 "${PREFIX}/bin/tallowmere")
if(NOT out MATCHES "libtallowmere_platform.so => ${PREFIX}/bin/../${LIBRARY_DIR}/libtallowmere_platform.so")
  message(FATAL_ERROR "the installed command does not load the platform library of its prefix:\n${out}")
endif()

if(PLUGIN_DIR)
  # QGIS loads every library of its plugin folder: the plugin's folder holds the plugin alone.
  file(GLOB plugin_folder RELATIVE "${PREFIX}/${PLUGIN_DIR}" "${PREFIX}/${PLUGIN_DIR}/*")
  if(NOT plugin_folder STREQUAL "libtallowmere_qgis.so")
    message(FATAL_ERROR "${PLUGIN_DIR} of the installation holds \"${plugin_folder}\", not the plugin alone")
  endif()
  run(ldd "${PREFIX}/${PLUGIN_DIR}/libtallowmere_qgis.so")
  file(RELATIVE_PATH libraries_from_plugin "/${PLUGIN_DIR}" "/${LIBRARY_DIR}")
  if(NOT out MATCHES "libtallowmere_platform.so => ${PREFIX}/${PLUGIN_DIR}/${libraries_from_plugin}/libtallowmere_platform.so")
    message(FATAL_ERROR "the installed plugin does not load the platform library of its prefix:\n${out}")
  endif()
endif()

file(MAKE_DIRECTORY "${PREFIX}/work")
run("${PREFIX}/bin/tallowmere-make-sample" "${PREFIX}/work/dem.tif")
run("${PREFIX}/bin/tallowmere" export -f gxf "${PREFIX}/work/dem.tif" "${PREFIX}/work/installed.gxf")
run("${BUILT_COMMAND}" export -f gxf "${PREFIX}/work/dem.tif" "${PREFIX}/work/built.gxf")
file(SHA256 "${PREFIX}/work/installed.gxf" installed)
file(SHA256 "${PREFIX}/work/built.gxf" built)
if(NOT installed STREQUAL built)
  message(FATAL_ERROR "the installed command wrote other bytes than the built one")
endif()

# GDAL finds the plugin in the prefix's plugin folder; the plugin loads the exports' library of
# the prefix through its run path, and that library the prefix's platform library and add-in.
set(preloaded "")
if(PRELOAD)
  set(preloaded "LD_PRELOAD=${PRELOAD}" "ASAN_OPTIONS=detect_leaks=0:halt_on_error=1")
endif()
run(${CMAKE_COMMAND} -E env "GDAL_DRIVER_PATH=${PREFIX}/${GDAL_PLUGIN_DIR}" LD_DEBUG=files ${preloaded}
    gdal_translate -q -of TallowmereGXF -co LAYER_NAME=dem "${PREFIX}/work/dem.tif" "${PREFIX}/work/gdal.gxf")
string(REGEX MATCHALL "calling init: [^\n]*libtallowmere[^\n]*" loaded "${err}")
foreach(library libtallowmere_gdal.so libtallowmere_platform.so libtallowmere.so)
  if(NOT loaded MATCHES "calling init: [^;]*/${library}(;|$)")
    message(FATAL_ERROR "the installed GDAL plugin did not load ${library}:\n${loaded}")
  endif()
endforeach()
foreach(line IN LISTS loaded)
  if(NOT line MATCHES "^calling init: ${PREFIX}/")
    message(FATAL_ERROR "the installed GDAL plugin loads a library from outside its prefix:\n${line}")
  endif()
endforeach()
file(SHA256 "${PREFIX}/work/gdal.gxf" through_gdal)
if(NOT through_gdal STREQUAL built)
  message(FATAL_ERROR "the installed GDAL plugin wrote other bytes than the built command")
endif()
file(REMOVE_RECURSE "${PREFIX}")
