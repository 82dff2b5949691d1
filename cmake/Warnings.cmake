# Project-wide warning set, applied per target so that third-party headers
# (included as SYSTEM) stay quiet.

# CI turns every warning into an error (scripts/build sets this when
# CI=true), so that no warning lands; a local build only reports them.
option(BRENWICK_WERROR "Treat the project's warnings as errors" OFF)

function(brenwick_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wno-unused-parameter>)
  if(BRENWICK_WERROR)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
  endif()
endfunction()
