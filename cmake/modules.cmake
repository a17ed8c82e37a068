# Modules: one static library per piece of the layer picture (docs/ARCHITECTURE.md),
# with its dependencies declared.
#
#   mg_module(<name>
#     DIR <folder>              the module's files: every .h and .cpp directly in <folder>
#     [FILES <file>...]         ... or only these files of <folder>, for a folder that holds
#                               several modules (the module taking the rest of the folder
#                               leaves out every file another module names)
#     [DEPS <module>...]        modules it uses: their headers become visible to it and to
#                               whoever uses it
#     [PRIVATE_LIBS <lib>...]   third-party libraries that only its .cpp files include
#     [PUBLIC_LIBS <lib>...]    third-party libraries whose headers show in its headers
#     [STANDARD_ONLY]           its files include the C++ standard library and nothing else
#     [PLAIN])                  built without the sanitizers, so that the tools that run at
#                               full speed can link it too
#
#   mg_program(<target> FILES <file>...)
#     puts an executable's own files under the same include check: they may include the
#     headers of the modules the target links, and their own folder's.
#
#   mg_finish_modules()
#     once, after every module and program: gives each module its sources and writes the
#     module graph that the include check reads.
#
# The target of module <name> is mg_<name>. The repository root is on nobody's include
# path: each module's headers are reached through a tree of links under
# <build>/include/<name>, which is on the include path of the module and of the modules
# and programs that link it. A header of a module that is not a declared dependency is
# therefore not found, and the build stops there. The check (cmake/check_includes.cmake,
# target mg_check_includes, part of every build) says which rule an include breaks and
# also catches what an include path cannot: a "../" path, a non-standard header in a
# STANDARD_ONLY module, a .cpp file included, a file of no module, a cycle of modules.

set(MG_MODULE_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# Warnings for everything of ours; sanitizers (in a test build) for all but PLAIN modules.
add_library(mg_warnings INTERFACE)
target_compile_options(mg_warnings INTERFACE -Wall -Wextra)
add_library(mg_flags INTERFACE)
target_link_libraries(mg_flags INTERFACE mg_warnings)
if(MARIGOLD_SANITIZE)
  # float-cast-overflow: a double outside the integer it is converted to; GCC
  # leaves it out of "undefined", clang includes it.
  target_compile_options(mg_flags INTERFACE -fsanitize=address,undefined,float-cast-overflow
                         -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(mg_flags INTERFACE -fsanitize=address,undefined,float-cast-overflow)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # GCC has no such list and does not report what it leaves out.
    target_compile_options(mg_flags INTERFACE -fsanitize-ignorelist=${CMAKE_SOURCE_DIR}/cmake/ubsan-ignore.txt)
  endif()
endif()
if(MARIGOLD_TSAN)
  target_compile_options(mg_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(mg_flags INTERFACE -fsanitize=thread)
endif()
# The fuzz build: the code under test carries coverage instrumentation, so that
# libFuzzer is guided by it (the targets add -fsanitize=fuzzer themselves).
if(MARIGOLD_FUZZ)
  target_compile_options(mg_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

function(mg_module name)
  cmake_parse_arguments(PARSE_ARGV 1 M "STANDARD_ONLY;PLAIN" "DIR" "FILES;DEPS;PRIVATE_LIBS;PUBLIC_LIBS")
  if(NOT M_DIR)
    message(FATAL_ERROR "mg_module(${name}): DIR is required")
  endif()
  if(M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "mg_module(${name}): unknown arguments ${M_UNPARSED_ARGUMENTS}")
  endif()
  set(target mg_${name})
  set(files)
  if(M_FILES)
    foreach(f ${M_FILES})
      if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${M_DIR}/${f})
        message(FATAL_ERROR "mg_module(${name}): ${M_DIR}/${f} does not exist")
      endif()
      list(APPEND files ${M_DIR}/${f})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY MG_CLAIMED_FILES ${files})
  else()
    file(GLOB files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
         ${CMAKE_SOURCE_DIR}/${M_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/${M_DIR}/*.h)
    list(SORT files)
  endif()
  set(deps)
  foreach(d ${M_DEPS})
    list(APPEND deps mg_${d})
  endforeach()

  # A module whose sources are all headers is an interface library.
  set(has_cpp FALSE)
  foreach(f ${files})
    if(f MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${target} STATIC)
    set(scope PUBLIC)
    target_link_libraries(${target} PUBLIC ${deps} ${M_PUBLIC_LIBS} PRIVATE ${M_PRIVATE_LIBS})
    if(M_PLAIN)
      target_link_libraries(${target} PRIVATE mg_warnings)
    else()
      target_link_libraries(${target} PRIVATE mg_flags)
    endif()
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
    target_link_libraries(${target} INTERFACE ${deps} ${M_PUBLIC_LIBS} ${M_PRIVATE_LIBS})
  endif()
  target_include_directories(${target} ${scope} ${MG_MODULE_INCLUDE_ROOT}/${name})

  set_property(GLOBAL APPEND PROPERTY MG_MODULES ${name})
  set_property(GLOBAL PROPERTY MG_MODULE_${name}_DIR ${M_DIR})
  set_property(GLOBAL PROPERTY MG_MODULE_${name}_FILES "${files}")
  set_property(GLOBAL PROPERTY MG_MODULE_${name}_EXPLICIT "${M_FILES}")
  set_property(GLOBAL PROPERTY MG_MODULE_${name}_DEPS "${M_DEPS}")
  set_property(GLOBAL PROPERTY MG_MODULE_${name}_STANDARD_ONLY ${M_STANDARD_ONLY})
endfunction()

function(mg_program target)
  cmake_parse_arguments(PARSE_ARGV 1 P "" "" "FILES")
  set(files)
  foreach(f ${P_FILES})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    list(APPEND files ${rel})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY MG_PROGRAMS ${target})
  set_property(GLOBAL PROPERTY MG_PROGRAM_${target}_FILES "${files}")
endfunction()

# The modules an executable links directly (mg_* targets of modules).
function(_mg_linked_modules target out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_property(mods GLOBAL PROPERTY MG_MODULES)
  set(result)
  foreach(l ${libs})
    if(l MATCHES "^mg_(.+)$" AND CMAKE_MATCH_1 IN_LIST mods)
      list(APPEND result ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(mg_finish_modules)
  get_property(mods GLOBAL PROPERTY MG_MODULES)
  get_property(claimed GLOBAL PROPERTY MG_CLAIMED_FILES)
  set(graph "# Generated by cmake/modules.cmake: the module graph for check_includes.cmake.\n")
  string(APPEND graph "set(MG_MODULES \"${mods}\")\n")
  set(all_files)
  foreach(m ${mods})
    get_property(files GLOBAL PROPERTY MG_MODULE_${m}_FILES)
    get_property(explicit GLOBAL PROPERTY MG_MODULE_${m}_EXPLICIT)
    if(NOT explicit AND claimed)
      list(REMOVE_ITEM files ${claimed})
    endif()
    set(sources)
    set(headers)
    foreach(f ${files})
      list(APPEND sources ${CMAKE_SOURCE_DIR}/${f})
      if(f MATCHES "\\.h$")
        list(APPEND headers ${f})
      endif()
    endforeach()
    get_target_property(type mg_${m} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_sources(mg_${m} INTERFACE ${sources})
    else()
      target_sources(mg_${m} PRIVATE ${sources})
    endif()
    # The module's headers, as links in a tree of their own.
    set(tree ${MG_MODULE_INCLUDE_ROOT}/${m})
    file(REMOVE_RECURSE ${tree})
    file(MAKE_DIRECTORY ${tree})
    foreach(h ${headers})
      get_filename_component(d ${tree}/${h} DIRECTORY)
      file(MAKE_DIRECTORY ${d})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${h} ${tree}/${h} SYMBOLIC)
    endforeach()
    get_property(dir GLOBAL PROPERTY MG_MODULE_${m}_DIR)
    get_property(deps GLOBAL PROPERTY MG_MODULE_${m}_DEPS)
    get_property(std GLOBAL PROPERTY MG_MODULE_${m}_STANDARD_ONLY)
    string(APPEND graph "set(MG_MODULE_${m}_DIR \"${dir}\")\n")
    string(APPEND graph "set(MG_MODULE_${m}_FILES \"${files}\")\n")
    string(APPEND graph "set(MG_MODULE_${m}_DEPS \"${deps}\")\n")
    string(APPEND graph "set(MG_MODULE_${m}_STANDARD_ONLY \"${std}\")\n")
    list(APPEND all_files ${sources})
  endforeach()
  # __FILE__ names a file from the repository root, whichever tree it was found in
  # (assertion messages, test failures).
  foreach(m ${mods})
    target_compile_options(mg_warnings INTERFACE -fmacro-prefix-map=${MG_MODULE_INCLUDE_ROOT}/${m}/=)
  endforeach()
  target_compile_options(mg_warnings INTERFACE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

  get_property(programs GLOBAL PROPERTY MG_PROGRAMS)
  string(APPEND graph "set(MG_PROGRAMS \"${programs}\")\n")
  foreach(p ${programs})
    get_property(files GLOBAL PROPERTY MG_PROGRAM_${p}_FILES)
    _mg_linked_modules(${p} deps)
    string(APPEND graph "set(MG_PROGRAM_${p}_FILES \"${files}\")\n")
    string(APPEND graph "set(MG_PROGRAM_${p}_DEPS \"${deps}\")\n")
    foreach(f ${files})
      list(APPEND all_files ${CMAKE_SOURCE_DIR}/${f})
    endforeach()
  endforeach()
  # Every folder a module lives in: a file there that no module lists is reported.
  set(folders)
  foreach(m ${mods})
    get_property(dir GLOBAL PROPERTY MG_MODULE_${m}_DIR)
    list(APPEND folders ${dir})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  string(APPEND graph "set(MG_MODULE_FOLDERS \"${folders}\")\n")

  set(graph_file ${CMAKE_BINARY_DIR}/module_graph.cmake)
  file(WRITE ${graph_file}.new "${graph}")
  configure_file(${graph_file}.new ${graph_file} COPYONLY)
  set(stamp ${CMAKE_BINARY_DIR}/module_graph.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${graph_file} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${graph_file} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake ${all_files}
    COMMENT "Checking includes against the module graph"
    VERBATIM)
  add_custom_target(mg_check_includes ALL DEPENDS ${stamp})
endfunction()
