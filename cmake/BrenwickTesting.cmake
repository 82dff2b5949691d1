# brenwick_add_test(<name> SOURCES ... [LIBS ...] [LABEL gl|opencl|e2e] [GUI]
#                   [SERIAL] [SLOW] [ENV VAR=value ...])
#
# One GoogleTest executable, registered with CTest test by test. GUI tests get
# a main that creates a QApplication (needed for widgets and OpenGL); all
# mains switch the cache folders of Mesa, PoCL and XDG into the build tree.
include(GoogleTest)

# Test units build at -Og: they are parsed far more than they run, and
# -Og compiles a test unit about a fifth faster than -O1 (most of a unit's
# time is its own test bodies, not the headers). The product code they call
# keeps its own flags. The test libraries that do real work over whole
# programs and meshes (the program audit) keep -O1
# (BRENWICK_TEST_TOOL_OPTIMIZE).
set(BRENWICK_TEST_OPTIMIZE -Og)
set(BRENWICK_TEST_TOOL_OPTIMIZE -O1)
# A test unit (sixteen test files over the product's headers) makes GCC
# collect its garbage many times at the default 128 MB threshold; from
# 1 GB on it collects about once, which compiles a test unit about a tenth
# faster for about a tenth more memory (product units gain too little to
# be worth it).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND BRENWICK_TEST_OPTIMIZE --param=ggc-min-heapsize=1048576)
  list(APPEND BRENWICK_TEST_TOOL_OPTIMIZE --param=ggc-min-heapsize=1048576)
endif()

# The empty OpenCL vendor folder of the tests that run without a platform,
# named relative to the folder ctest runs each test in (its build folder):
# an absolute path on the command line would differ between clones and keep
# ccache from reusing the unit that reads it.
set(BRENWICK_EMPTY_ICD_DIR_DEFINITION "BRENWICK_EMPTY_ICD_DIR=\"empty-icd-vendors\"")

# One precompiled header for every test executable, built once by a carrier
# target whose compile options the test targets share (an executable, so it
# is position independent the same way).
function(brenwick_add_test_pch)
  add_executable(brenwick_test_pch "${PROJECT_SOURCE_DIR}/tests/support/TestPrecompiledMain.cpp")
  target_link_libraries(brenwick_test_pch PRIVATE brenwick_test_support GTest::gtest GTest::gmock
                        Qt5::Core Qt5::Test glm::glm)
  target_compile_options(brenwick_test_pch PRIVATE ${BRENWICK_TEST_OPTIMIZE})
  brenwick_warnings(brenwick_test_pch)
  target_precompile_headers(brenwick_test_pch PRIVATE
    "${PROJECT_SOURCE_DIR}/tests/support/TestPrecompiled.h")
endfunction()

# BRENWICK_TESTS_BY_SUITE (CI): the tests without a label (those that run
# offscreen) register one CTest test per suite instead of one per case, each
# running all of its suite's cases in one process. Most cases take a few
# milliseconds, and a process that loads the product's libraries (Qt,
# OpenCASCADE, OpenCV) spends 5 to 90 ms in the dynamic loader and the
# kernel before its first test: one per case was more than half the CPU of
# the tests without a display. Locally each case stays its own test, for
# `ctest -R` on one case.
option(BRENWICK_TESTS_BY_SUITE "One CTest test per suite for the tests without a label" OFF)

# Listed at test time, as gtest_discover_tests lists (PRE_TEST), by
# cmake/BrenwickSuiteTests.cmake; the include file is named as the
# discovery's are (*_include.cmake), which scripts/test lists up front.
function(brenwick_discover_suites name props)
  set(listing "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${name}>]==])\n"
    "  if(NOT EXISTS [==[${listing}]==] OR\n"
    "     NOT [==[${listing}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==] OR\n"
    "     NOT [==[${listing}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include([==[${PROJECT_SOURCE_DIR}/cmake/BrenwickSuiteTests.cmake]==])\n"
    "    brenwick_list_suites([==[$<TARGET_FILE:${name}>]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "      [==[${listing}]==] [==[${props}]==])\n"
    "  endif()\n"
    "  include([==[${listing}]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

function(brenwick_add_test name)
  # PARSE_ARGV keeps a list argument whole (LABEL "gl;e2e").
  cmake_parse_arguments(PARSE_ARGV 1 T "GUI;SERIAL;SLOW" "LABEL" "SOURCES;LIBS;ENV")
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    set(main brenwick_gui_test_main)
  else()
    set(main brenwick_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} brenwick_test_support ${main}
                        GTest::gtest GTest::gmock Qt5::Core Qt5::Test glm::glm)
  # In a unity batch the test files are included ones, and a gtest fixture
  # in an anonymous namespace then draws a linkage warning that means
  # nothing for an executable.
  target_compile_options(${name} PRIVATE ${BRENWICK_TEST_OPTIMIZE} -Winvalid-pch
                         -Wno-subobject-linkage)
  brenwick_warnings(${name})
  target_precompile_headers(${name} REUSE_FROM brenwick_test_pch)
  # A program whose one test was skipped exits with 77
  # (tests/support/OpenClDevice.h): CTest lists it as skipped.
  # The time limit only ends a hung test: a test of some seconds alone
  # takes several times as long on a loaded machine.
  set(props TIMEOUT 900 SKIP_RETURN_CODE 77)
  if(T_LABEL)
    # The first label here; a longer list is set whole below.
    list(GET T_LABEL 0 first_label)
    list(APPEND props LABELS ${first_label})
  endif()
  # One variable passes through the discovery's arguments; a list of them
  # would arrive split into property names, so it is set whole below.
  list(LENGTH T_ENV env_count)
  if(env_count EQUAL 1)
    list(APPEND props ENVIRONMENT "${T_ENV}")
  endif()
  # SERIAL: the test looks at the whole X screen, so no other test may show
  # windows on the display meanwhile.
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  # SLOW: tests that take tens of seconds start first in a parallel run, so
  # that they do not start last and run on alone (a fresh clone has no
  # measured times for ctest to order by).
  if(T_SLOW)
    list(APPEND props COST 1000)
  endif()
  list(LENGTH T_LABEL label_count)
  if(BRENWICK_TESTS_BY_SUITE AND label_count EQUAL 0 AND NOT T_SERIAL AND env_count LESS 2)
    brenwick_discover_suites(${name} "${props}")
    return()
  endif()
  # Discovery at test time: listing a GL test needs no display at build time.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       TEST_LIST ${name}_TESTS PROPERTIES ${props})
  # A list of labels ("gl;e2e") cannot pass through the discovery's
  # arguments (only its first label would arrive), so the whole list is set
  # on the discovered tests by a script run after the discovery's own.
  if(label_count GREATER 1)
    set(labels_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${labels_script}"
      "if(${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABEL}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_script}")
  endif()
  if(env_count GREATER 1)
    set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
    file(WRITE "${env_script}"
      "if(${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${T_ENV}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
  endif()
endfunction()
