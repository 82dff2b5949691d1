# Checks that the shared library exports exactly the public interface: every
# listed entry point, and nothing else.
#   cmake -DLIBRARY=<path> -P CheckExports.cmake
cmake_minimum_required(VERSION 3.25)
find_program(NM nm REQUIRED)
find_program(CXXFILT c++filt REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                COMMAND ${CXXFILT}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

# Name prefixes of the exports, up to the parameter list.
set(allowed
  "cutsim::CNC::"
  "cutsim::BuildToolProfile("
  "cutsim::ValidateRevolutionProfile("
  "cutsim::BuildRevolutionMesh("
  "cutsim::CompressVolume::Remove("
  "cutsim::BuildDexelMapsOpenCL("
  "cutsim::BuildDexelMaps360OpenCL("
  "cutsim::currentOpenClCacheContext"
  "cutsim::GetGlobalVolumeData("
  "cutsim::CleanGlobalVolumeData("
  "cutsim::DetachGlobalVolumeData("
  "cutsim::DexelMillingSession::"
  "cutsim::WordReader::"
  "cutsim::ownWriterRules("
  "cutsim::wordErrorText")

string(REPLACE "\n" ";" lines "${symbols}")
set(stray)
set(seen)
foreach(line IN LISTS lines)
  # "<address> <type> <name>"
  if(NOT line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(known FALSE)
  foreach(prefix IN LISTS allowed)
    string(FIND "${name}" "${prefix}" at)
    if(at EQUAL 0)
      set(known TRUE)
      list(APPEND seen "${prefix}")
    endif()
  endforeach()
  if(NOT known)
    list(APPEND stray "${name}")
  endif()
endforeach()
if(stray)
  message(FATAL_ERROR "unexpected exports: ${stray}")
endif()
foreach(prefix IN LISTS allowed)
  if(NOT prefix IN_LIST seen)
    message(FATAL_ERROR "missing export: ${prefix}")
  endif()
endforeach()

# The reader's and the session's entry points are all there.
foreach(wanted
    "cutsim::CNC::CNC()"
    "cutsim::CNC::ParseStream(std::basic_istream<char, std::char_traits<char> >&"
    "cutsim::CNC::LoadFile("
    "cutsim::CNC::LoadContent("
    "cutsim::CNC::~CNC()"
    "cutsim::DexelMillingSession::DexelMillingSession()"
    "cutsim::DexelMillingSession::~DexelMillingSession()"
    "cutsim::DexelMillingSession::Start("
    "cutsim::DexelMillingSession::StartContent("
    "cutsim::DexelMillingSession::StartCNC("
    "cutsim::DexelMillingSession::StartCNCFinalResult("
    "cutsim::DexelMillingSession::Stop()"
    "cutsim::DexelMillingSession::Wait()"
    "cutsim::DexelMillingSession::IsFinished() const"
    "cutsim::DexelMillingSession::IsPaused() const"
    "cutsim::DexelMillingSession::GetLoadState() const"
    "cutsim::DexelMillingSession::GetLoadError[abi:cxx11]() const"
    "cutsim::DexelMillingSession::SetPaused(bool)"
    "cutsim::DexelMillingSession::SetSpeedPreset("
    "cutsim::DexelMillingSession::RestartFromCachedStock()"
    "cutsim::DexelMillingSession::TryGetProgressOnly("
    "cutsim::DexelMillingSession::VisitSharedVolumeWithVersion("
    "cutsim::DexelMillingSession::TryTakePreviewDelta("
    "cutsim::DexelMillingSession::AcknowledgePreviewDelta(int)"
    "cutsim::DexelMillingSession::SetCameraInteractionActive(bool)"
    "cutsim::DexelMillingSession::IsCameraInteractionActive() const"
    "cutsim::currentOpenClCacheContext")
  string(FIND "${symbols}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing export: ${wanted}")
  endif()
endforeach()
message(STATUS "libcutsim exports ok")
