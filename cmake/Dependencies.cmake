# Every third-party package, found once. Targets that the packages lack are
# made here as imported targets named Brenwick::<name>.
#
# OpenCASCADE is the exception: its config adds directory-wide compile
# definitions, so the folder that wraps it calls brenwick_find_opencascade()
# itself and keeps them to that folder. Never include OpenCASCADE and CGAL in
# one translation unit (OpenCASCADE's Handle() macro breaks CGAL).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenMP REQUIRED)

find_package(Qt5 5.15 REQUIRED COMPONENTS
  Core Gui Widgets OpenGL Network Sql SerialPort WebSockets Concurrent Svg
  Bluetooth DBus Test LinguistTools)
# Qt Test hands every test unit the absolute build folder (for QFINDTESTDATA,
# which no test uses): a path on the command line makes each clone's test
# units differ for the compiler cache, so it is taken off.
get_target_property(_qt_test_definitions Qt5::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER _qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_BUILDDIR=")
set_target_properties(Qt5::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_qt_test_definitions}")

find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(Boost 1.74 REQUIRED)
# imgcodecs: the camera frame benchmark only; the program reads and writes
# pictures through Qt.
find_package(OpenCV REQUIRED COMPONENTS core imgproc imgcodecs)
find_package(assimp REQUIRED)
# assimp's link interface puts the system minizip on every program's own link
# line. QuaZip carries minizip's functions under the same names with its own
# file functions, and calls them through the dynamic linker: with the system
# library a direct dependency listed before QuaZip, its zipOpen3 and the rest
# took QuaZip's calls, and archives went to a file named after the bytes of a
# pointer while every call reported success. assimp's own library still
# loads minizip for itself, behind QuaZip in the lookup order.
get_target_property(_assimp_links assimp::assimp INTERFACE_LINK_LIBRARIES)
list(FILTER _assimp_links EXCLUDE REGEX "^minizip$")
set_target_properties(assimp::assimp PROPERTIES INTERFACE_LINK_LIBRARIES "${_assimp_links}")
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(OpenCL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Qhull REQUIRED)
find_package(embree 3 REQUIRED)
find_package(meshoptimizer REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
# Only the log benchmark compares against spdlog's file sink.
find_package(spdlog REQUIRED)

pkg_check_modules(polyclipping REQUIRED IMPORTED_TARGET polyclipping)
pkg_check_modules(imgui REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(libusb REQUIRED IMPORTED_TARGET libusb-1.0)
pkg_check_modules(quazip REQUIRED IMPORTED_TARGET quazip)
pkg_check_modules(glu REQUIRED IMPORTED_TARGET glu)

# brenwick_import_library(<name> HEADER <file> LIBRARY <lib> [PATH_SUFFIXES ...])
function(brenwick_import_library name)
  cmake_parse_arguments(L "" "HEADER" "LIBRARY;PATH_SUFFIXES" ${ARGN})
  find_path(${name}_INCLUDE_DIR ${L_HEADER} PATH_SUFFIXES ${L_PATH_SUFFIXES} REQUIRED)
  set(libs)
  foreach(lib IN LISTS L_LIBRARY)
    find_library(${name}_${lib}_LIBRARY ${lib} REQUIRED)
    list(APPEND libs ${${name}_${lib}_LIBRARY})
  endforeach()
  add_library(Brenwick::${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(Brenwick::${name} SYSTEM INTERFACE ${${name}_INCLUDE_DIR})
  target_link_libraries(Brenwick::${name} INTERFACE ${libs})
endfunction()

brenwick_import_library(dime HEADER dime/Model.h LIBRARY dime)
brenwick_import_library(potrace HEADER potracelib.h LIBRARY potrace)
brenwick_import_library(pystring HEADER pystring/pystring.h LIBRARY pystring)
brenwick_import_library(mbedtls HEADER mbedtls/version.h LIBRARY mbedtls mbedx509 mbedcrypto)

# CGAL is header-only here; found lazily by the folders that use it so the
# configure step stays quick for everything else.
macro(brenwick_find_cgal)
  find_package(CGAL REQUIRED)
endmacro()

# Called inside the folder that wraps OpenCASCADE (see above).
macro(brenwick_find_opencascade)
  find_package(OpenCASCADE REQUIRED COMPONENTS
    FoundationClasses ModelingData ModelingAlgorithms Visualization
    ApplicationFramework DataExchange)
  # The targets carry bare names (TKernel, TKSTEP, ...) and no include path.
  include_directories(SYSTEM "${OpenCASCADE_INCLUDE_DIR}")
endmacro()
