# Project-wide CMake helpers.

# kv_compile_flags()
# Called once at the top, before any folder is added: every target of the
# tree, later ones included, compiles with these warnings. The build stays
# free of them; they are not errors, so a new warning never stops a build,
# except with KV_WERROR=ON (CI's build), which keeps it free of them.
#
# KV_SANITIZE=address builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (`make sanitize`), KV_SANITIZE=thread with
# ThreadSanitizer (`make tsan`). vptr checks stay off: they make the libraries
# export type information, which their export checks refuse.
set(KV_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")
option(KV_WERROR "Treat compiler warnings as errors" OFF)
# KV_FUZZ=ON (`make fuzz`, with clang) builds the fuzz targets of tests/fuzz
# alone, with the coverage libFuzzer needs and both sanitizers.
option(KV_FUZZ "Build only the libFuzzer targets (clang)" OFF)
function(kv_compile_flags)
  add_compile_options(-Wall -Wextra -Wshadow)
  if(KV_WERROR)
    add_compile_options(-Werror)
  endif()
  if(KV_SANITIZE STREQUAL "address")
    set(flags -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer)
  elseif(KV_SANITIZE STREQUAL "thread")
    set(flags -fsanitize=thread -fno-omit-frame-pointer)
  elseif(NOT KV_SANITIZE STREQUAL "")
    message(FATAL_ERROR "KV_SANITIZE is address, thread or empty, not '${KV_SANITIZE}'")
  endif()
  if(KV_FUZZ)
    set(flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer)
  endif()
  if(flags)
    add_compile_options(${flags})
    add_link_options(${flags})
  endif()
  # Line tables are all a sanitizer report needs to name file and line; full
  # debug information of every object made the links of the many test
  # programs several times slower.
  if(NOT KV_SANITIZE STREQUAL "" OR KV_FUZZ)
    add_compile_options(-g1)
  endif()
  # LLVM's linker (Debian package lld) links the test programs, each with the
  # whole core library, in a fraction of GNU ld's time.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld KV_HAVE_LLD)
  if(KV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endfunction()

# kv_local_moc()
# Called once Qt is found: KV_MOC is moc that reads only the tree's own
# headers (cmake/kvmoc.sh.in), for the targets with AUTOMOC.
function(kv_local_moc)
  get_target_property(KV_QT_MOC Qt5::moc IMPORTED_LOCATION)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/kvmoc.sh.in ${PROJECT_BINARY_DIR}/CMakeFiles/kvmoc.sh @ONLY)
  file(COPY ${PROJECT_BINARY_DIR}/CMakeFiles/kvmoc.sh DESTINATION ${PROJECT_BINARY_DIR}
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(KV_MOC ${PROJECT_BINARY_DIR}/kvmoc.sh PARENT_SCOPE)
endfunction()

# kv_add_qtest(<name> SOURCES <files...> [LIBS <targets...>] [XVFB] [TIMEOUT <s>])
# (Give a longer TIMEOUT here, not later with set_tests_properties: the
# limit of one test function is derived from it.)
# Adds a QtTest executable and registers it with CTest. Every test runs in a
# fresh temporary HOME/XDG folder (tests/support/run-test.sh), headless on the
# offscreen platform, or under Xvfb when XVFB is given.
function(kv_add_qtest name)
  cmake_parse_arguments(T "XVFB" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # Condition waits get a generous ceiling (tests/support/waits.h).
  target_compile_options(${name} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/waits.h>")
  set_target_properties(${name} PROPERTIES
    AUTOMOC ON
    AUTOMOC_EXECUTABLE ${KV_MOC}
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  # The ceiling only catches a hang: a busy machine (a parallel build beside a
  # parallel suite) stretches a test many times, so none gets less than five
  # minutes; a test's own TIMEOUT can only raise it.
  if(NOT T_TIMEOUT OR T_TIMEOUT LESS 300)
    set(T_TIMEOUT 300)
  endif()
  # Under ThreadSanitizer a test runs several times slower.
  if(KV_SANITIZE STREQUAL "thread")
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 6")
  endif()
  set(mode offscreen)
  if(T_XVFB)
    set(mode xvfb)
  endif()
  # QtTest's own limit for one test function (five minutes) follows the
  # test's ceiling, less the time to print where it hung: on a busy machine
  # one long function may take most of the test's time.
  math(EXPR function_ms "(${T_TIMEOUT} - 20) * 1000")
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env QTEST_FUNCTION_TIMEOUT=${function_ms}
            ${PROJECT_SOURCE_DIR}/tests/support/run-test.sh ${mode} $<TARGET_FILE:${name}>)
  # A test given a longer ceiling is a long one: CTest starts it first, so that
  # on a clean clone (no timings of an earlier run) on two cores it does not
  # start last and run alone.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} COST ${T_TIMEOUT})
endfunction()

# kv_test_paths(<test> <NAME>=<path>...)
# Programs, libraries and folders of the build and source trees that a test
# uses reach it in its environment (kvtest::testPath, tests/support/
# testpaths.h), not as compile definitions: the compiled test is then the
# same wherever the tree is checked out, and checkouts share the compiler
# cache.
function(kv_test_paths test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${ARGN})
endfunction()

# kv_image_test_environment(<test>)
# For tests that make and drop pictures of many megabytes over and over:
# glibc keeps such blocks in its heap for the next picture instead of giving
# them back to the kernel and faulting their pages in again (a third of these
# tests' time in a virtual machine; sanitizer builds have their own
# allocator). Their OpenMP workers sleep between loops as in the programs
# that link Pagefix_startup, so tests running side by side on few cores do
# not spin against each other.
function(kv_image_test_environment test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    "GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824"
    "OMP_WAIT_POLICY=passive")
endfunction()

# kv_c_library(<name> <dir>)
# A shared library that exports only what is marked for export (plain C
# functions). Its sources are also compiled into an object library
# <name>_obj, so the tests can reach the internal classes directly.
function(kv_c_library name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_INCLUDE;PRIVATE_LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name}_obj OBJECT ${L_SOURCES})
  set_target_properties(${name}_obj PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name}_obj PUBLIC ${L_PUBLIC_INCLUDE})
  target_compile_definitions(${name}_obj PRIVATE ${name}_BUILDING=1)
  target_link_libraries(${name}_obj PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  add_library(${name} SHARED $<TARGET_OBJECTS:${name}_obj>)
  target_include_directories(${name} PUBLIC ${L_PUBLIC_INCLUDE})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# kv_add_subfolders()
# Adds every direct sub-folder of the current folder that has a CMakeLists.txt,
# so a new layer, test folder or benchmark needs no edit of its parent.
function(kv_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${entries})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
