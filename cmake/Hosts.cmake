# The boundary between the add-in and its hosts, held by the include path. The add-in's sources
# (src/export, src/dialog, src/command) are on no host's include path: a host sees of the sources
# only the platform, the host contract and hosts/ itself. Neither the repository's root nor src/
# can be given to a host, since both hold the add-in too; so the build has folders of its own
# that hold nothing but a link to each folder a layer may see:
#
#   BUILD/include/platform/platform -> src/platform   published by tallowmere_platform
#   BUILD/include/contract/contract -> src/contract   published by tallowmere_contract
#   BUILD/include/hosts/hosts       -> hosts          given, with the two above, by tallowmere_host()
#
# so that `#include "platform/com/com_ptr.h"` compiles in a host and
# `#include "export/run/export_run.h"` finds no file. The platform library sees only itself. The
# add-in's own parts compile with src/ on their path (tallowmere_addin_part), the tests and the
# benchmarks with the root and src/ (tallowmere_test_part).
set(TALLOWMERE_INCLUDE_VIEWS ${PROJECT_BINARY_DIR}/include)
foreach(view IN ITEMS src/platform src/contract hosts)
  get_filename_component(name ${view} NAME)
  file(MAKE_DIRECTORY ${TALLOWMERE_INCLUDE_VIEWS}/${name})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${view} ${TALLOWMERE_INCLUDE_VIEWS}/${name}/${name} SYMBOLIC)
endforeach()

# Makes `target` a part of a host, and is how every target under hosts/ is set up: it includes
# "hosts/...", "platform/..." and "contract/..." and nothing else of the project's sources, and
# compiles with the project's warnings. It links nothing: a host links the platform library
# (tallowmere_platform) and the host libraries it uses, and a program that uses none of them, such
# as the sample's generator, stays free of them. An interface library (a set of a host's
# dependencies) passes the include path on.
function(tallowmere_host target)
  set(views ${TALLOWMERE_INCLUDE_VIEWS}/hosts ${TALLOWMERE_INCLUDE_VIEWS}/platform ${TALLOWMERE_INCLUDE_VIEWS}/contract)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${views})
  else()
    target_include_directories(${target} PUBLIC ${views})
    tallowmere_warnings(${target})
  endif()
  set_property(TARGET ${target} PROPERTY TALLOWMERE_HOST ON)
endfunction()

# Makes `target` a program or library of the tests or the benchmarks, which see every source,
# the add-in's included: they include "tests/...", "hosts/..." from the root and the add-in's
# headers from src/. It compiles with the project's warnings.
function(tallowmere_test_part target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  tallowmere_warnings(${target})
endfunction()

# The targets that the CMakeLists files in `folder` or under it define (of those configured so far).
function(tallowmere_targets_under folder out)
  set(targets "")
  set(directories ${PROJECT_SOURCE_DIR})
  while(directories)
    list(POP_FRONT directories directory)
    if(directory STREQUAL folder OR directory MATCHES "^${folder}/")
      get_property(defined DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
      list(APPEND targets ${defined})
    endif()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
  endwhile()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target is defined: each target under hosts/ is set up by tallowmere_host()
# and puts neither the root nor src/ on its include path, nor links a part of the add-in. The
# tests' compile probes (tests/host_boundary) check the same from the compiler's side.
function(tallowmere_check_host_boundary)
  tallowmere_targets_under(${PROJECT_SOURCE_DIR}/hosts targets)
  set(faults "")
  foreach(target IN LISTS targets)
    get_target_property(host ${target} TALLOWMERE_HOST)
    if(NOT host)
      string(APPEND faults "\n  ${target} is not set up with tallowmere_host(${target})")
    endif()
    get_target_property(includes ${target} INCLUDE_DIRECTORIES)
    foreach(include IN LISTS includes)
      if(include STREQUAL PROJECT_SOURCE_DIR OR include MATCHES "^${PROJECT_SOURCE_DIR}/src(/|$)")
        string(APPEND faults "\n  ${target} includes ${include}")
      endif()
    endforeach()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
      if(TARGET ${library})
        get_target_property(addin_part ${library} TALLOWMERE_ADDIN_PART)
        if(addin_part)
          string(APPEND faults "\n  ${target} links ${library}, a part of the add-in")
        endif()
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "A host sees only the platform, the host contract and hosts/ "
                        "(see cmake/Hosts.cmake):${faults}")
  endif()
endfunction()
