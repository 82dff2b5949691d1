# brenwick_add_test(<name> SOURCES ... [LIBS ...] [LABEL gl|opencl|e2e] [GUI])
#
# One GoogleTest executable, registered with CTest test by test. GUI tests get
# a main that creates a QApplication (needed for widgets and OpenGL); all
# mains switch the cache folders of Mesa, PoCL and XDG into the build tree.
include(GoogleTest)

function(brenwick_add_test name)
  cmake_parse_arguments(T "GUI" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    set(main brenwick_gui_test_main)
  else()
    set(main brenwick_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} brenwick_test_support ${main}
                        GTest::gtest GTest::gmock)
  brenwick_warnings(${name})
  set(props TIMEOUT 300)
  if(T_LABEL)
    list(APPEND props LABELS ${T_LABEL})
  endif()
  # Discovery at test time: listing a GL test needs no display at build time.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ${props})
endfunction()
