# Where an installation puts the command and the add-in's libraries, and the rules that put them
# there. The build tree has the same layout under the build folder, so that the command finds
# its add-in in the same way in both: `cmake --install build --prefix P` gives P/bin/tallowmere.

# The add-in's libraries, libtallowmere.so and libtallowmere_platform.so, relative to the prefix:
# a folder of their own, which neither the system's loader nor a host scanning its plugin folders
# searches.
set(TALLOWMERE_LIBRARY_DIR "lib/tallowmere")
set(TALLOWMERE_PROGRAM_DIR "bin")
# The libraries' folder as seen from the programs' folder ("../lib/tallowmere").
file(RELATIVE_PATH TALLOWMERE_LIBRARY_FROM_PROGRAMS "/${TALLOWMERE_PROGRAM_DIR}" "/${TALLOWMERE_LIBRARY_DIR}")

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${TALLOWMERE_PROGRAM_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${TALLOWMERE_LIBRARY_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# Called once every target is defined. The component "command" is the command with the libraries
# it needs; "sample" the sample raster's generator, which `--component command` leaves out.
function(tallowmere_install_rules)
  # The program finds the platform library through its run path, and the add-in beside it; the
  # add-in finds the platform library beside itself.
  set_target_properties(tallowmere_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${TALLOWMERE_LIBRARY_FROM_PROGRAMS}")
  set_target_properties(tallowmere PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS tallowmere_cli RUNTIME DESTINATION ${TALLOWMERE_PROGRAM_DIR} COMPONENT command)
  install(TARGETS tallowmere tallowmere_platform LIBRARY DESTINATION ${TALLOWMERE_LIBRARY_DIR} COMPONENT command)
  install(TARGETS tallowmere_make_sample RUNTIME DESTINATION ${TALLOWMERE_PROGRAM_DIR} COMPONENT sample)
endfunction()
