# The JNI side of the build.
#
#   mg_jni_headers            interface target: the JDK's jni.h (and jni_md.h)
#   mg_jni_library(<target> [OUTPUT_NAME <name>] [SOURCES <file>...])
#       a shared library of the whole game with its JNI entry points
#       (host/jni/JniEntry.cpp, JniNatives.cpp) and any extra sources; it
#       exports the Java_* natives and JNI_OnLoad and nothing else.
#   MG_JVM_ENV                environment for running a JVM that loads such a
#                             library in this build (the sanitizer runtimes
#                             must come first in the process)

# The JDK of the javac found: its include folder holds jni.h.
get_filename_component(_mg_javac "${Java_JAVAC_EXECUTABLE}" REALPATH)
get_filename_component(_mg_jdk_bin "${_mg_javac}" DIRECTORY)
get_filename_component(MG_JDK_HOME "${_mg_jdk_bin}" DIRECTORY)
if(NOT EXISTS "${MG_JDK_HOME}/include/jni.h")
  message(FATAL_ERROR "no jni.h under ${MG_JDK_HOME}/include: install the JDK (scripts/packages.txt)")
endif()
add_library(mg_jni_headers INTERFACE)
target_include_directories(mg_jni_headers SYSTEM INTERFACE "${MG_JDK_HOME}/include" "${MG_JDK_HOME}/include/linux")

set(MG_JNI_ENTRY_SOURCES ${CMAKE_SOURCE_DIR}/host/jni/JniEntry.cpp ${CMAKE_SOURCE_DIR}/host/jni/JniNatives.cpp)

function(mg_jni_library target)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "OUTPUT_NAME" "SOURCES")
  add_library(${target} SHARED ${MG_JNI_ENTRY_SOURCES} ${L_SOURCES})
  target_link_libraries(${target} PRIVATE mg_host_jni mg_flags)
  if(L_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${L_OUTPUT_NAME})
  endif()
  target_link_options(${target} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/host/jni/exports.map)
  # Every symbol resolved at link time (a sanitizer's runtime comes at load time).
  if(NOT MARIGOLD_SANITIZE AND NOT MARIGOLD_TSAN)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/host/jni/exports.map)
  mg_program(${target} FILES ${MG_JNI_ENTRY_SOURCES} ${L_SOURCES})
  mg_needs_resources(${target})
endfunction()

# A JVM is not built with the sanitizers, so their runtimes are preloaded; the
# JVM's own signals (it uses SIGSEGV on purpose) and its allocations stay its own.
set(MG_JVM_ENV)
if(MARIGOLD_SANITIZE OR MARIGOLD_TSAN)
  if(MARIGOLD_TSAN)
    set(_mg_runtimes libtsan.so)
  else()
    set(_mg_runtimes libasan.so libubsan.so)
  endif()
  set(_mg_preload)
  foreach(r ${_mg_runtimes})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${r} OUTPUT_VARIABLE _p
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND _mg_preload ${_p})
  endforeach()
  list(JOIN _mg_preload ":" _mg_preload)
  list(APPEND MG_JVM_ENV "LD_PRELOAD=${_mg_preload}"
       "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:abort_on_error=1"
       "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
       "TSAN_OPTIONS=halt_on_error=1:report_signal_unsafe=0:suppressions=${CMAKE_SOURCE_DIR}/scripts/tsan-jvm.supp")
endif()
