# The game's layers as library targets, bottom to top, each linking only the
# layers below it. Which file belongs to which layer comes from the layer table
# in tools/check_layers.py, the same table the include check uses.
#
# A static library alone would let an upward call through (the program links
# everything in the end), so each layer also gets a probe program that links the
# whole of that layer and only the layers below it: a call into a higher layer
# leaves a symbol undefined and fails the build.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_layer_table ${CMAKE_SOURCE_DIR}/tools/check_layers.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_layer_table})
execute_process(COMMAND ${Python3_EXECUTABLE} ${_layer_table} --list --root ${CMAKE_SOURCE_DIR}
                OUTPUT_VARIABLE _layer_lines RESULT_VARIABLE _layer_rc)
if(NOT _layer_rc EQUAL 0)
  message(FATAL_ERROR "tools/check_layers.py --list failed")
endif()
# A new or removed source file makes the build read the table again.
file(GLOB_RECURSE _watch CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)

set(DURAVOZO_LAYERS platform_core platform foundation rules records online table shell)
foreach(layer ${DURAVOZO_LAYERS})
  set(_src_${layer})
endforeach()
string(REPLACE "\n" ";" _layer_lines "${_layer_lines}")
foreach(line ${_layer_lines})
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" _pair "${line}")
  list(GET _pair 0 _layer)
  list(GET _pair 1 _file)
  if(_layer IN_LIST DURAVOZO_LAYERS)
    list(APPEND _src_${_layer} ${CMAKE_SOURCE_DIR}/${_file})
  endif()
endforeach()

function(duravozo_layer layer)
  add_library(duravozo_${layer} STATIC ${_src_${layer}})
  target_include_directories(duravozo_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(duravozo_${layer} PUBLIC ${ARGN})
endfunction()

# Qt Core only below the table: the rules and what they stand on draw nothing.
duravozo_layer(platform_core Qt6::Core)
duravozo_layer(platform duravozo_platform_core Qt6::Widgets Qt6::Network Qt6::Multimedia)
# PocketSphinx is opened by the recognizer when it is first used (dlopen):
# only its headers are needed to build.
# The frames of fixed boxes are asked of the X window manager directly.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(duravozo_platform PRIVATE PkgConfig::ESPEAK_NG PkgConfig::ALSA PkgConfig::PULSE PkgConfig::XCB
                                                ${CMAKE_DL_LIBS})
target_include_directories(duravozo_platform PRIVATE ${POCKETSPHINX_USABLE_INCLUDE_DIRS})
duravozo_layer(foundation duravozo_platform_core)
duravozo_layer(rules duravozo_foundation)
duravozo_layer(records duravozo_rules)
duravozo_layer(online duravozo_records Qt6::Network)
duravozo_layer(table duravozo_online duravozo_platform Qt6::Widgets Qt6::Svg)
duravozo_layer(shell duravozo_table)

# The pointers, the message box's icon and the game's own icon are built into
# the program, so a missing data file can never leave the game without them.
file(GLOB DURAVOZO_CURSOR_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Cursors/*.png)
qt_add_resources(duravozo_shell "cursors" PREFIX "/cursors" BASE ${CMAKE_SOURCE_DIR}/assets/Cursors
  FILES ${DURAVOZO_CURSOR_PICTURES})
qt_add_resources(duravozo_shell "pictures" PREFIX "/pictures" BASE ${CMAKE_SOURCE_DIR}/assets/Pictures
  FILES ${CMAKE_SOURCE_DIR}/assets/Pictures/boxicon.png)
file(GLOB DURAVOZO_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Icons/duravozo-*.png)
qt_add_resources(duravozo_shell "icons" PREFIX "/icons" BASE ${CMAKE_SOURCE_DIR}/assets/Icons FILES ${DURAVOZO_ICONS})

# The day of the build, which the outdated-version advisory counts from, in the
# build number's own form (two digits each for year, month and day). It follows
# SOURCE_DATE_EPOCH when that is set, so that a release build is reproducible.
string(TIMESTAMP DURAVOZO_BUILD_DATE "%y%m%d" UTC)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/shell/app/update_advisory.cpp PROPERTIES
  COMPILE_DEFINITIONS "DURAVOZO_BUILD_DATE=\"${DURAVOZO_BUILD_DATE}\"")

# The whole game, for the programs and the tests. What lives outside src/ (the
# tests, the fuzz targets, the benchmarks) includes its own headers by their
# path from the top of the tree.
add_library(duravozo_game INTERFACE)
target_link_libraries(duravozo_game INTERFACE duravozo_shell)
target_include_directories(duravozo_game INTERFACE ${CMAKE_SOURCE_DIR})

foreach(layer ${DURAVOZO_LAYERS})
  add_executable(layer_probe_${layer} ${CMAKE_SOURCE_DIR}/tools/layer_probe.cpp)
  target_link_libraries(layer_probe_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,duravozo_${layer}>")
  target_link_options(layer_probe_${layer} PRIVATE -Wl,--no-undefined)
  set_target_properties(layer_probe_${layer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_probes)
endforeach()
