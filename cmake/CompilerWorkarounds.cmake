# GCC's basic-block (SLP) vectoriser (seen with Debian's GCC 12.2) drops
# double -> float -> double round trips when two neighbouring coordinates are
# converted together, so code that rounds points to single precision silently
# keeps full doubles. Correct geometry matters more than what SLP gains.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-tree-slp-vectorize)
endif()
