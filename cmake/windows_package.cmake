# The Windows programs as a user gets them: the programs' folder with the installation files,
# the installer, and the portable zip. Included by the root CMakeLists for the Windows build.
add_dependencies(lapvault lapvault_icons)
# The build folder is the program folder as installed: the installation files sit in data
# beside the programs, where lapvault.exe finds them.
add_custom_target(lapvault_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data)

# The two forms a Windows user gets: the installer, and the portable zip of the programs
# with the installation files, and its own book: the folder Book beside lapvault.exe, which the
# programs of that folder take for their book.
file(GLOB data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(programs $<TARGET_FILE:lapvault> $<TARGET_FILE:lapvault-replay>
  $<TARGET_FILE:lapvault-import> $<TARGET_FILE:lapvault-live>)
set(setup ${CMAKE_BINARY_DIR}/Lapvault-${PROJECT_VERSION}-setup.exe)
find_program(MAKENSIS makensis)
if(MAKENSIS)
  add_custom_command(
    OUTPUT ${setup}
    COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
            -DVERSION_NUMBERS=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0
            -DPROGRAMS=${CMAKE_BINARY_DIR}
            -DOUTFILE=${setup} ${CMAKE_SOURCE_DIR}/packaging/windows/lapvault.nsi
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/windows/lapvault.nsi lapvault lapvault-replay
            lapvault-import lapvault-live lapvault_data ${window_icon} ${data_files})
  add_custom_target(lapvault_setup ALL DEPENDS ${setup})
endif()
set(portable Lapvault-${PROJECT_VERSION})
set(zip ${CMAKE_BINARY_DIR}/lapvault-${PROJECT_VERSION}-windows.zip)
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${portable}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${portable}
  COMMAND ${CMAKE_COMMAND} -E copy ${programs} ${portable}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${portable}/data
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${portable}/Book
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${portable}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${portable}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS lapvault lapvault-replay lapvault-import lapvault-live ${data_files})
add_custom_target(lapvault_zip ALL DEPENDS ${zip})
