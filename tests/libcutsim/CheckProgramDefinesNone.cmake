# Checks that the desktop program defines none of libcutsim's exports: it
# links the shared library and compiles none of its sources. (Until the
# program calls into the library the linker drops the unused dependency, so
# the link itself is not checked here.)
#   cmake -DPROGRAM=<path> -P CheckProgramDefinesNone.cmake
cmake_minimum_required(VERSION 3.25)
find_program(NM nm REQUIRED)
find_program(GREP grep REQUIRED)
# grep picks the exports out of the program's symbols: a CMake regular
# expression over the whole demangled list takes many seconds.
execute_process(COMMAND ${NM} --defined-only --demangle ${PROGRAM}
                COMMAND ${GREP} -E " cutsim::(CNC::|BuildToolProfile\\(|ValidateRevolutionProfile\\(|BuildRevolutionMesh\\(|CompressVolume::Remove\\(|BuildDexelMapsOpenCL\\(|BuildDexelMaps360OpenCL\\()"
                OUTPUT_VARIABLE defined RESULTS_VARIABLE rcs)
list(GET rcs 0 nm_rc)
list(GET rcs 1 grep_rc)
if(NOT nm_rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}")
endif()
# grep: 0 when a line matched, 1 when none did, more on an error.
if(grep_rc GREATER 1)
  message(FATAL_ERROR "grep failed on the symbols of ${PROGRAM}")
endif()
if(defined)
  message(FATAL_ERROR "the program defines libcutsim exports itself: ${defined}")
endif()
message(STATUS "the program defines no libcutsim export")
