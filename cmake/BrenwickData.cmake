# brenwick_assemble_data(<target>): puts the read-only files the program finds
# beside its executable next to <target>'s file after each build: the
# application font below "data/fonts/" and the toolkit's own text catalogues
# of the four interface languages in "translations/" (the qt_* catalogues
# load their qtbase_* parts from the same folder), the matcap pictures
# below "data/predefines/", the view cube's atlas "data/predefines/texture.png"
# and the axis icons below "data/ui/icons/", drawn by our own generators
# (resources/tools), and our own files of resources/data (the workspace's
# anti-aliasing shaders, axis-marker circle and axis gizmo model), and the
# Device page's diagnosis and parameter descriptions into "config/". The
# machine fixture models of resources/fixtures go one folder up, below
# "../data/predefines/", where the program reads them.
set(BRENWICK_APP_FONT "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
get_target_property(_brenwick_qmake Qt5::qmake IMPORTED_LOCATION)
execute_process(COMMAND "${_brenwick_qmake}" -query QT_INSTALL_TRANSLATIONS
                OUTPUT_VARIABLE BRENWICK_QT_TRANSLATIONS OUTPUT_STRIP_TRAILING_WHITESPACE)
set(BRENWICK_QT_CATALOGUES)
foreach(lang en zh_CN zh_TW ja)
  foreach(prefix qt qtbase)
    list(APPEND BRENWICK_QT_CATALOGUES "${BRENWICK_QT_TRANSLATIONS}/${prefix}_${lang}.qm")
  endforeach()
endforeach()

# Several programs of one folder share its data folder: one target per folder
# writes it, before any of them links, so that no two copies race over the
# same files in a parallel build.
function(brenwick_assemble_data target)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  file(RELATIVE_PATH name "${PROJECT_BINARY_DIR}" "${dir}")
  string(MAKE_C_IDENTIFIER "data_${name}" data_target)
  if(NOT TARGET ${data_target})
    add_custom_target(${data_target}
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}/data/fonts" "${dir}/translations"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${BRENWICK_APP_FONT}" "${dir}/data/fonts/"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BRENWICK_QT_CATALOGUES}
              "${dir}/translations/"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}/data/predefines"
      COMMAND matcap_spheres "${dir}/data/predefines"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}/data/ui/icons"
      COMMAND view_aid_pictures "${dir}/data"
      COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/resources/data"
              "${dir}/data"
      COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/resources/config/device"
              "${dir}/config"
      VERBATIM)
    add_dependencies(${data_target} matcap_spheres view_aid_pictures)
  endif()
  add_dependencies(${target} ${data_target})

  # Programs of sibling folders share the folder above: one target per
  # parent folder writes it.
  get_filename_component(parent "${dir}" DIRECTORY)
  file(RELATIVE_PATH parent_name "${PROJECT_BINARY_DIR}" "${parent}")
  string(MAKE_C_IDENTIFIER "fixtures_${parent_name}" fixtures_target)
  if(NOT TARGET ${fixtures_target})
    add_custom_target(${fixtures_target}
      COMMAND ${CMAKE_COMMAND} -E make_directory "${parent}/data/predefines"
      COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/resources/fixtures"
              "${parent}/data/predefines"
      VERBATIM)
  endif()
  add_dependencies(${target} ${fixtures_target})
endfunction()

# brenwick_place_squeezer(<target>): puts the squeezer program beside
# <target>'s file, where the upload of a compressed job starts it (the
# folder of the running program), and keeps the copy current whenever
# squeezer is built again.
function(brenwick_place_squeezer target)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  file(RELATIVE_PATH name "${PROJECT_BINARY_DIR}" "${dir}")
  string(MAKE_C_IDENTIFIER "squeezer_beside_${name}" copy_target)
  if(NOT TARGET ${copy_target})
    add_custom_command(OUTPUT "${dir}/squeezer"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:squeezer>" "${dir}/squeezer"
      DEPENDS squeezer
      VERBATIM)
    add_custom_target(${copy_target} DEPENDS "${dir}/squeezer")
  endif()
  add_dependencies(${target} ${copy_target})
endfunction()
