# Installs the build into a scratch prefix, as `cmake --install BUILD --prefix PREFIX` does, and
# runs the installed command there: it must load its platform library and its add-in from the
# prefix, not from the build, and export the sample raster to the same bytes as the built command.
# With PLUGIN_DIR, the QGIS plugin must lie alone in that folder of the prefix and load the
# platform library of the prefix, beside which it finds the add-in.
#   cmake -DBUILD=... -DPREFIX=... -DBUILT_COMMAND=... -DLIBRARY_DIR=lib/tallowmere
#         [-DPLUGIN_DIR=lib/qgis/plugins] -P installation.cmake

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexited with ${status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}")

foreach(file bin/tallowmere bin/tallowmere-make-sample ${LIBRARY_DIR}/libtallowmere.so
             ${LIBRARY_DIR}/libtallowmere_platform.so)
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
file(REMOVE_RECURSE "${PREFIX}")
