# gold links a test program about four times faster than the default
# linker, and there are more than a hundred of them; a toolchain without it
# links with its default.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=gold" BRENWICK_HAVE_GOLD)
if(BRENWICK_HAVE_GOLD)
  add_link_options(-fuse-ld=gold)
endif()
