# The test programs are more than three hundred links. lld links one about
# twice as fast as gold, and gold about four times as fast as the default
# linker; a toolchain without either links with its default.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" BRENWICK_HAVE_LLD)
check_linker_flag(CXX "-fuse-ld=gold" BRENWICK_HAVE_GOLD)
if(BRENWICK_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
elseif(BRENWICK_HAVE_GOLD)
  add_link_options(-fuse-ld=gold)
endif()
