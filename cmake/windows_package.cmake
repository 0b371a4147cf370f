# The Windows programs as a user gets them: the programs' folder with the installation files,
# the installer, and the portable zip. Included by the root CMakeLists for the Windows build.
# Each program's resources hold the icon: made once, by lapvault_icons, and never by two
# targets at once.
foreach(program lapvault lapvault-console lapvault-replay lapvault-import lapvault-live)
  add_dependencies(${program} lapvault_icons)
endforeach()
# The build folder is the program folder as installed: the installation files sit in data
# beside the programs, where lapvault.exe finds them.
add_custom_target(lapvault_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data)

# The two forms a Windows user gets: the installer, and the portable zip of the programs
# with the installation files, and its own book: the folder Book beside lapvault.exe, which the
# programs of that folder take for their book.
file(GLOB data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
# The installer names the installation files one by one in its list of what it installed, and
# an older copy's (which had no list) by the same names.
set(data_file_lines "")
foreach(file ${data_files})
  get_filename_component(name ${file} NAME)
  string(APPEND data_file_lines "  !insertmacro \${MACRO} \"\${PREFIX}${name}\"\n")
endforeach()
set(data_files_nsh ${CMAKE_BINARY_DIR}/installer/data_files.nsh)
file(CONFIGURE OUTPUT ${data_files_nsh}
  CONTENT "!macro ForEachDataFile MACRO PREFIX\n${data_file_lines}!macroend\n" @ONLY)
set(programs $<TARGET_FILE:lapvault> $<TARGET_FILE:lapvault-console>
  $<TARGET_FILE:lapvault-replay> $<TARGET_FILE:lapvault-import> $<TARGET_FILE:lapvault-live>)
set(setup ${CMAKE_BINARY_DIR}/Lapvault-${PROJECT_VERSION}-setup.exe)
find_program(MAKENSIS makensis)
if(MAKENSIS)
  set(nsis_defines -DVERSION=${PROJECT_VERSION}
      -DVERSION_NUMBERS=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0
      -DPROGRAMS=${CMAKE_BINARY_DIR} -DDATA_FILES=${data_files_nsh}
      -DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE)
  set(nsi ${CMAKE_SOURCE_DIR}/packaging/windows/lapvault.nsi)
  # The uninstaller first, written by a program of its own so that its version information is
  # its own; run under Wine, as the icon maker is.
  set(uninstaller ${CMAKE_BINARY_DIR}/installer/uninstall.exe)
  set(uninstaller_writer ${CMAKE_BINARY_DIR}/installer/write-uninstaller.exe)
  add_custom_command(
    OUTPUT ${uninstaller}
    COMMAND ${MAKENSIS} -V2 -DINNER ${nsis_defines} -DOUTFILE=${uninstaller_writer} ${nsi}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${uninstaller}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${uninstaller_writer} /S
    DEPENDS ${nsi} ${data_files_nsh} ${window_icon})
  add_custom_command(
    OUTPUT ${setup}
    COMMAND ${MAKENSIS} -V2 ${nsis_defines} -DUNINSTALLER=${uninstaller} -DOUTFILE=${setup} ${nsi}
    DEPENDS ${nsi} ${data_files_nsh} ${uninstaller} ${CMAKE_SOURCE_DIR}/LICENSE lapvault
            lapvault-console lapvault-replay lapvault-import lapvault-live lapvault_data ${window_icon}
            ${data_files})
  add_custom_target(lapvault_setup ALL DEPENDS ${setup})
endif()
set(portable Lapvault-${PROJECT_VERSION})
set(zip ${CMAKE_BINARY_DIR}/lapvault-${PROJECT_VERSION}-windows.zip)
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${portable}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${portable}
  COMMAND ${CMAKE_COMMAND} -E copy ${programs} ${portable}
  # The licence asks for its notice to go with every copy.
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${portable}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${portable}/data
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${portable}/Book
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${portable}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${portable}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS lapvault lapvault-console lapvault-replay lapvault-import lapvault-live ${data_files}
          ${CMAKE_SOURCE_DIR}/LICENSE)
add_custom_target(lapvault_zip ALL DEPENDS ${zip})
