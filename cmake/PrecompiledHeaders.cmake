# brenwick_precompile_headers(<target> <header>)
#
# Precompiles one of the shared header sets in cmake/pch/ for a library whose
# units spend most of their time in the same third-party headers. Project
# headers stay out: they change often and would rebuild the whole library.
# Each library builds its own: GCC ignores a header precompiled with other
# compile definitions (e.g. another library's private FMT_SHARED).
function(brenwick_precompile_headers target header)
  target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/${header}")
endfunction()
