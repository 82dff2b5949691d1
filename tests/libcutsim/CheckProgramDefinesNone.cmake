# Checks that the desktop program defines none of libcutsim's exports: it
# links the shared library and compiles none of its sources. (Until the
# program calls into the library the linker drops the unused dependency, so
# the link itself is not checked here.)
#   cmake -DPROGRAM=<path> -P CheckProgramDefinesNone.cmake
cmake_minimum_required(VERSION 3.25)
find_program(NM nm REQUIRED)
find_program(CXXFILT c++filt REQUIRED)
execute_process(COMMAND ${NM} --defined-only ${PROGRAM}
                COMMAND ${CXXFILT}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]* cutsim::(CNC::|BuildToolProfile\\(|ValidateRevolutionProfile\\(|BuildRevolutionMesh\\(|CompressVolume::Remove\\(|BuildDexelMapsOpenCL\\(|BuildDexelMaps360OpenCL\\()[^\n]*"
       defined "${symbols}")
if(defined)
  message(FATAL_ERROR "the program defines libcutsim exports itself: ${defined}")
endif()
message(STATUS "the program defines no libcutsim export")
