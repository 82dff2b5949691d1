# brenwick_precompile_headers(<target> <header> | REUSE_FROM <other>)
#
# Precompiles one of the shared header sets in cmake/pch/ for a library whose
# units spend most of their time in the same third-party headers. Project
# headers stay out: they change often and would rebuild the whole library.
# REUSE_FROM works only between targets with the same compile definitions
# (GCC ignores a header built with other ones, e.g. a private FMT_SHARED).
function(brenwick_precompile_headers target)
  if(ARGV1 STREQUAL "REUSE_FROM")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/${ARGV1}")
  endif()
endfunction()
