# Installs the build into a throw-away prefix and checks the layout: the
# programs, the data folder (with the sample card back), the desktop entry
# (valid by desktop-file-validate, naming the installed program and icon) and
# the icon in every size.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DVALIDATE=... -P check_install.cmake
set(prefix "${WORK_DIR}/prefix with space")
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the install failed: ${result}")
endif()
foreach(file bin/duravozo bin/updater bin/online/moothall share/duravozo/Cards/allbutts.png
             share/duravozo/CardBack/Tarvin.png share/duravozo/Icons/duravozo-128.png
             share/applications/duravozo.desktop)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "missing from the install: ${file}")
  endif()
endforeach()
# The sample custom back a new player's settings name is the picture drawn for it.
file(SHA256 "${prefix}/share/duravozo/CardBack/Tarvin.png" installed)
file(SHA256 "${SOURCE_DIR}/assets/CardBack/Tarvin.png" drawn)
if(NOT installed STREQUAL drawn)
  message(FATAL_ERROR "the installed sample card back is not the one in assets/")
endif()
foreach(size 16 32 48 64 128 256)
  if(NOT EXISTS "${prefix}/share/icons/hicolor/${size}x${size}/apps/duravozo.png")
    message(FATAL_ERROR "missing icon: ${size}x${size}")
  endif()
endforeach()
if(EXISTS "${prefix}/share/duravozo/duravozo.desktop.in")
  message(FATAL_ERROR "the entry's template was installed with the data")
endif()
file(READ "${prefix}/share/applications/duravozo.desktop" entry)
string(FIND "${entry}" "Exec=\"${prefix}/bin/duravozo\"\n" exec)
string(FIND "${entry}" "Icon=${prefix}/share/icons/hicolor/256x256/apps/duravozo.png\n" icon)
if(exec EQUAL -1 OR icon EQUAL -1)
  message(FATAL_ERROR "the entry does not name the installed program and icon:\n${entry}")
endif()
if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (desktop-file-utils)")
endif()
execute_process(COMMAND "${VALIDATE}" "${prefix}/share/applications/duravozo.desktop"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
