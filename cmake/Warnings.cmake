# The project's own targets compile with warnings on. They stop the build only where warnings are
# errors: with CMAKE_COMPILE_WARNING_AS_ERROR (scripts/test and CI set it), CMake's own switch.
function(tallowmere_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference)
  # g++ 12 at -O3 warns of overlapping copies inside std::string's own appends, which cannot
  # overlap (a false positive of that compiler); the warning would stop a Release build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
