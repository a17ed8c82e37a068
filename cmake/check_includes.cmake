# Checks every include of every module and program against the module graph that
# cmake/modules.cmake writes (cmake -DGRAPH=<module_graph.cmake> -DSOURCE_DIR=<repo> -P ...).
#
# A file may include:
#   - headers of its own module, and of the modules its module depends on (directly or
#     through them); a program: the headers of the modules it links, and its folder's;
#   - a header of its own folder by bare name ("TestSupport.h");
#   - any system header, unless its module is STANDARD_ONLY (then only the C++ standard
#     library's).
# It may not: include a header of a module it does not depend on; climb with "../";
# include a .cpp file; include a file of the repository that belongs to no module.
# The module graph itself must have no cycle, every declared dependency must be used
# (a header of it included), and every file in a module folder must belong to a module. Every problem is listed; any problem fails the build.

cmake_minimum_required(VERSION 3.20)
include(${GRAPH})

set(problems)

# --- the graph: owners of files, closures of dependencies, cycles -------------------
foreach(m ${MG_MODULES})
  foreach(f ${MG_MODULE_${m}_FILES})
    if(DEFINED OWNER_${f})
      list(APPEND problems "${f} is listed by two modules: ${OWNER_${f}} and ${m}")
    endif()
    set(OWNER_${f} ${m})
  endforeach()
endforeach()

foreach(m ${MG_MODULES})
  foreach(d ${MG_MODULE_${m}_DEPS})
    if(NOT d IN_LIST MG_MODULES)
      list(APPEND problems "module ${m} depends on ${d}, which is not a module")
    endif()
  endforeach()
  # Everything reachable from m.
  set(closure)
  set(frontier ${MG_MODULE_${m}_DEPS})
  while(frontier)
    list(POP_FRONT frontier d)
    if(d IN_LIST closure OR NOT d IN_LIST MG_MODULES)
      continue()
    endif()
    list(APPEND closure ${d})
    list(APPEND frontier ${MG_MODULE_${d}_DEPS})
  endwhile()
  if(m IN_LIST closure)
    list(JOIN MG_MODULE_${m}_DEPS ", " through)
    list(APPEND problems "module ${m} depends on itself (through ${through}): modules must not form a cycle")
  endif()
  set(CLOSURE_${m} ${closure})
endforeach()

foreach(p ${MG_PROGRAMS})
  foreach(f ${MG_PROGRAM_${p}_FILES})
    set(PROGRAM_FILE_${f} ${p})
  endforeach()
endforeach()
foreach(folder ${MG_MODULE_FOLDERS})
  file(GLOB present RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(f ${present})
    if(NOT DEFINED OWNER_${f} AND NOT DEFINED PROGRAM_FILE_${f})
      list(APPEND problems "${f} belongs to no module (add it to one in CMakeLists.txt)")
    endif()
  endforeach()
endforeach()

# --- the standard library, for STANDARD_ONLY modules ----------------------------------
set(STANDARD_HEADERS
  algorithm any array atomic bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
  climits clocale cmath codecvt complex condition_variable csetjmp csignal cstdarg cstddef
  cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution
  filesystem forward_list fstream functional future initializer_list iomanip ios iosfwd
  iostream istream iterator limits list locale map memory memory_resource mutex new numeric
  optional ostream queue random ratio regex scoped_allocator set shared_mutex sstream stack
  stdexcept streambuf string string_view system_error thread tuple type_traits typeindex
  typeinfo unordered_map unordered_set utility valarray variant vector)

# --- one file -------------------------------------------------------------------------
# Checks `file` (relative to the repository) as part of `who` (module or program) that
# may use the modules in `allowed`; `std_only` limits system headers.
function(check_file file who allowed std_only)
  set(found)
  set(used)
  if(NOT EXISTS ${SOURCE_DIR}/${file})
    return()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(here ${file} DIRECTORY)
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(kind ${CMAKE_MATCH_1})
    set(path ${CMAKE_MATCH_2})
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND found "${file}: #include ${kind}${path}: climbs out of its folder (name the header from the repository root)")
      continue()
    endif()
    if(path MATCHES "\\.(cpp|cc|c)$")
      list(APPEND found "${file}: #include ${kind}${path}: a source file is linked through its module, not included")
      continue()
    endif()
    if(kind STREQUAL "<")
      if(std_only AND NOT path IN_LIST STANDARD_HEADERS)
        list(APPEND found "${file}: #include <${path}>: ${who} may use the C++ standard library only")
      endif()
      continue()
    endif()
    # A header next to the file, named without a folder.
    if(NOT path MATCHES "/" AND EXISTS ${SOURCE_DIR}/${here}/${path})
      set(path ${here}/${path})
    endif()
    if(NOT EXISTS ${SOURCE_DIR}/${path})
      continue()  # not a file of the repository (a generated or system header)
    endif()
    if(DEFINED OWNER_${path})
      set(owner ${OWNER_${path}})
      if(NOT owner STREQUAL who AND NOT owner IN_LIST allowed)
        list(APPEND found "${file}: #include \"${path}\": a header of module ${owner}, which ${who} does not depend on")
      endif()
      list(APPEND used ${owner})
    else()
      get_filename_component(pdir ${path} DIRECTORY)
      if(NOT pdir STREQUAL here)
        list(APPEND found "${file}: #include \"${path}\": a file of no module")
      endif()
    endif()
  endforeach()
  set(problems ${problems} ${found} PARENT_SCOPE)
  set(USED_BY_${who} ${USED_BY_${who}} ${used} PARENT_SCOPE)
endfunction()

foreach(m ${MG_MODULES})
  set(USED_BY_${m})
  foreach(f ${MG_MODULE_${m}_FILES})
    check_file(${f} ${m} "${CLOSURE_${m}}" "${MG_MODULE_${m}_STANDARD_ONLY}")
  endforeach()
  # The graph stays true: a declared dependency whose headers the module never
  # includes is a stale line.
  foreach(d ${MG_MODULE_${m}_DEPS})
    if(NOT d IN_LIST USED_BY_${m})
      list(APPEND problems "module ${m} declares DEPS ${d} but includes none of its headers: drop it")
    endif()
  endforeach()
endforeach()

foreach(p ${MG_PROGRAMS})
  set(allowed)
  foreach(d ${MG_PROGRAM_${p}_DEPS})
    list(APPEND allowed ${d} ${CLOSURE_${d}})
  endforeach()
  foreach(f ${MG_PROGRAM_${p}_FILES})
    check_file(${f} "program ${p}" "${allowed}" "")
  endforeach()
endforeach()

if(problems)
  list(REMOVE_DUPLICATES problems)
  list(LENGTH problems n)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "include check: ${n} problem(s); docs/ARCHITECTURE.md says which module may use which:\n  ${text}")
endif()
