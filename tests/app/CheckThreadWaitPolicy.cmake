# Checks that the desktop program, started straight from its binary, leaves
# its idle OpenMP threads asleep: with no wait policy chosen it starts once
# more with the passive one, which libgomp itself reports (OMP_DISPLAY_ENV);
# a policy the user chose is what libgomp reads, and no second start.
#   cmake -DPROGRAM=<path> -P CheckThreadWaitPolicy.cmake
cmake_minimum_required(VERSION 3.25)

# Runs the program's --version under the given settings; sets `starts` (how
# many times libgomp loaded), `policy` and `spins` (its last report).
function(run_program)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=OMP_WAIT_POLICY --unset=GOMP_SPINCOUNT
                          OMP_DISPLAY_ENV=verbose ${ARGN} ${PROGRAM} --version
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^Brenwick ")
    message(FATAL_ERROR "${PROGRAM} --version failed (${rc}): ${out}${err}")
  endif()
  string(REGEX MATCHALL "OPENMP DISPLAY ENVIRONMENT BEGIN" begins "${err}")
  list(LENGTH begins count)
  string(REGEX MATCHALL "OMP_WAIT_POLICY = '[A-Z]*'" policies "${err}")
  string(REGEX MATCHALL "GOMP_SPINCOUNT = '[0-9]*'" spincounts "${err}")
  list(POP_BACK policies last_policy)
  list(POP_BACK spincounts last_spins)
  set(starts ${count} PARENT_SCOPE)
  set(policy "${last_policy}" PARENT_SCOPE)
  set(spins "${last_spins}" PARENT_SCOPE)
endfunction()

run_program()
if(NOT starts EQUAL 2 OR NOT policy STREQUAL "OMP_WAIT_POLICY = 'PASSIVE'"
   OR NOT spins STREQUAL "GOMP_SPINCOUNT = '0'")
  message(FATAL_ERROR "without a chosen policy: ${starts} starts, ${policy}, ${spins}")
endif()
run_program(OMP_WAIT_POLICY=active)
if(NOT starts EQUAL 1 OR NOT policy STREQUAL "OMP_WAIT_POLICY = 'ACTIVE'"
   OR NOT spins STREQUAL "GOMP_SPINCOUNT = '30000000000'")
  message(FATAL_ERROR "with the user's active policy: ${starts} starts, ${policy}, ${spins}")
endif()
run_program(GOMP_SPINCOUNT=1000)
if(NOT starts EQUAL 1 OR NOT spins STREQUAL "GOMP_SPINCOUNT = '1000'")
  message(FATAL_ERROR "with the user's spin count: ${starts} starts, ${spins}")
endif()
message(STATUS "idle threads sleep unless the user chose otherwise")
