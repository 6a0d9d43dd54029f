# Makes the Debian package of the build, as `cpack -G DEB` does, and checks that it holds the
# command and the add-in's libraries under /usr and, with PLUGIN_DIR, the QGIS plugin alone in
# QGIS's plugin folder.
#   cmake -DBUILD=... -DPACKAGES=... -DDPKG_DEB=... -DLIBRARY_DIR=lib/tallowmere
#         [-DPLUGIN_DIR=lib/qgis/plugins] -P debian_package.cmake

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexited with ${status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${PACKAGES}")
run(${CMAKE_CPACK_COMMAND} -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${PACKAGES}")
file(GLOB package "${PACKAGES}/tallowmere_*.deb")
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made \"${package}\", not one package")
endif()

run(${DPKG_DEB} --contents "${package}")
# Its regular files, from the lines "-rw-r--r-- root/root SIZE DATE TIME ./usr/...".
string(REPLACE "\n" ";" lines "${out}")
set(files "")
foreach(line IN LISTS lines)
  if(line MATCHES "^-.* (\\./usr/.*)$")
    list(APPEND files ${CMAKE_MATCH_1})
  endif()
endforeach()
set(expected ./usr/bin/tallowmere ./usr/bin/tallowmere-make-sample ./usr/${LIBRARY_DIR}/libtallowmere.so
             ./usr/${LIBRARY_DIR}/libtallowmere_platform.so)
if(PLUGIN_DIR)
  list(APPEND expected ./usr/${PLUGIN_DIR}/libtallowmere_qgis.so)
endif()
list(SORT files)
list(SORT expected)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package holds\n  ${files}\nnot\n  ${expected}")
endif()

run(${DPKG_DEB} --field "${package}" Package Enhances)
if(NOT out MATCHES "Package: tallowmere\nEnhances: qgis")
  message(FATAL_ERROR "the package's fields are\n${out}")
endif()
file(REMOVE_RECURSE "${PACKAGES}")
