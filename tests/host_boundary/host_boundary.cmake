# Builds one probe of the host boundary (tests/host_boundary/CMakeLists.txt) and checks what the
# compiler made of it: EXPECT "compiles", or "fails" because HEADER is not found.
#   cmake -DBUILD=... -DPROBE=host_probe_... -DHEADER=export/run/export_run.h -DEXPECT=fails -P host_boundary.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${PROBE}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "A host cannot include ${HEADER}:\n${out}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "A host can include ${HEADER}, which only the add-in or the tests may see")
else()
  string(FIND "${out}" "${HEADER}: No such file" gcc_not_found)
  string(FIND "${out}" "'${HEADER}' file not found" clang_not_found)
  if(gcc_not_found EQUAL -1 AND clang_not_found EQUAL -1)
    message(FATAL_ERROR "The probe of ${HEADER} failed for another reason than a missing file:\n${out}")
  endif()
endif()
