# What the Linux package holds beyond the programs: the manual pages, the AppStream metadata,
# the copyright file, the changelog and the lintian overrides. Included from the top-level
# CMakeLists.txt on Linux only.

# Software centres show the screenshots of docs/ from where the project publishes them. The
# project has no address of its own yet: set this once it has.
set(LAPVAULT_SCREENSHOTS_URL "https://lapvault.invalid/docs" CACHE STRING
    "Where the screenshots of docs/ are published")
set(LAPVAULT_APPSTREAM_ID "org.lapvault.lapvault" CACHE STRING "The AppStream component id")

find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)

# The manual pages are written once in scdoc, with the version filled in, and installed
# gzipped. gzip -n leaves out the time and name, so the same page gives the same bytes.
set(manuals)
foreach(page lapvault lapvault-import lapvault-launcher lapvault-replay)
  set(source ${CMAKE_BINARY_DIR}/man/${page}.1.scd)
  set(manual ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page}.1.scd.in ${source} @ONLY)
  add_custom_command(
    OUTPUT ${manual}
    COMMAND sh -c "\"$0\" < \"$1\" | \"$2\" -9n > \"$3\"" ${SCDOC} ${source} ${GZIP} ${manual}
    DEPENDS ${source}
    COMMENT "Writing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND manuals ${manual})
  install(FILES ${manual} DESTINATION share/man/man1)
endforeach()

set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND sh -c "\"$0\" -9n < \"$1\" > \"$2\"" ${GZIP} ${CMAKE_SOURCE_DIR}/packaging/changelog
          ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(lapvault_manuals ALL DEPENDS ${manuals} ${changelog})

set(metainfo ${CMAKE_BINARY_DIR}/${LAPVAULT_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/lapvault.metainfo.xml.in ${metainfo} @ONLY)

install(FILES ${metainfo} DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog} DESTINATION share/doc/lapvault)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lapvault.lintian-overrides
        DESTINATION share/lintian/overrides RENAME lapvault)
