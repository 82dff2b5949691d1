# Project-wide warning set, applied per target so that third-party headers
# (included as SYSTEM) stay quiet.
function(brenwick_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wno-unused-parameter>)
endfunction()
