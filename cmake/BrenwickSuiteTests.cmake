# Run by CTest (through a test include file of brenwick_add_test): lists a
# test program's suites into `listing`, one CTest test per suite that runs
# every case of it in one process ("Suite.*"). `properties` go on each.
#
# No skip pattern: a suite whose every case was skipped exits with the
# skip code (tests/support/TestEnvironment.cpp); one with a case skipped
# beside others passes or fails on the others, as a pattern matching the
# skipped one would hide.
function(brenwick_list_suites program folder listing properties)
  execute_process(COMMAND "${program}" --gtest_list_tests
    WORKING_DIRECTORY "${folder}" TIMEOUT 60
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${out}${err}")
  endif()
  # The comments (a parameter's or type's text) may hold any character.
  string(REGEX REPLACE "  #[^\n]*" "" out "${out}")
  # A suite's line starts in the first column and ends with a full stop;
  # its cases follow indented.
  string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*\\." heads "${out}")
  set(text "")
  set(quoted "")
  foreach(item IN LISTS properties)
    string(APPEND quoted " [==[${item}]==]")
  endforeach()
  foreach(head IN LISTS heads)
    string(STRIP "${head}" suite)
    string(REGEX REPLACE "\\.$" "" suite "${suite}")
    # Disabled cases stay out, as gtest leaves them without a flag.
    if(suite MATCHES "^DISABLED_|/DISABLED_")
      continue()
    endif()
    string(APPEND text
      "add_test([=[${suite}.*]=] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([=[${suite}.*]=] PROPERTIES WORKING_DIRECTORY [==[${folder}]==]"
      "${quoted})\n")
  endforeach()
  file(WRITE "${listing}" "${text}")
endfunction()
