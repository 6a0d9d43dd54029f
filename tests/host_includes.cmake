# The hosts reach the add-in only through its library and its host contract: of src/ they include
# the platform and the contract alone. Fails naming every include that reaches further.
#   cmake -DHOSTS=.../hosts -P host_includes.cmake
file(GLOB_RECURSE sources "${HOSTS}/*.h" "${HOSTS}/*.cpp")
set(reaching "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^#include \"")
  foreach(include IN LISTS includes)
    if(NOT include MATCHES "^#include \"(hosts|platform|contract)/")
      file(RELATIVE_PATH name "${HOSTS}/.." "${source}")
      string(APPEND reaching "\n  ${name}: ${include}")
    endif()
  endforeach()
endforeach()
if(reaching)
  message(FATAL_ERROR "hosts include more of src/ than the platform and the host contract:${reaching}")
endif()
