# The settings that every part of the add-in library shares: code that can go into a shared
# object, the sources' include path (src/, which only the add-in and the tests see; see
# cmake/Hosts.cmake), and no "unique" symbols, which g++ gives inline variables and would keep
# the library from ever being unloaded.
function(tallowmere_addin_part target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON TALLOWMERE_ADDIN_PART ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE -fno-gnu-unique)
  tallowmere_warnings(${target})
endfunction()
