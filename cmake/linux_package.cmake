# What the Linux package holds beyond the programs: the manual pages, the AppStream metadata,
# the copyright file, the changelog and the lintian overrides. Included from the top-level
# CMakeLists.txt on Linux only.

# Software centres show the screenshots of docs/ from where the project publishes them. The
# project has no address of its own yet: set this once it has. Until then the metadata names
# no screenshot rather than addresses that cannot load.
set(LAPVAULT_SCREENSHOTS_URL "" CACHE STRING "Where the screenshots of docs/ are published")
# The address that stood here before, which no software centre can load, kept in older caches.
if(LAPVAULT_SCREENSHOTS_URL STREQUAL "https://lapvault.invalid/docs")
  set(LAPVAULT_SCREENSHOTS_URL "" CACHE STRING "Where the screenshots of docs/ are published" FORCE)
endif()
set(LAPVAULT_APPSTREAM_ID "org.lapvault.lapvault" CACHE STRING "The AppStream component id")

find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)

# The manual pages are written once in scdoc, with the version filled in, and installed
# gzipped. gzip -n leaves out the time and name, so the same page gives the same bytes.
set(manuals)
foreach(page lapvault lapvault-import lapvault-launcher lapvault-live lapvault-replay)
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

# The screenshots of docs/ the metadata shows, each with its caption; the first is the default.
set(screenshots
    "desktop|The desktop: the toolbar, and the selected driver and track"
    "modify-driver-times|A driver's Practice, Qualifying and Race times on the 16 circuits"
    "best-times|The three fastest on the selected track"
    "qualifying-records|Who holds the qualifying record on every circuit"
    "add-new-driver|Adding a driver")
set(LAPVAULT_SCREENSHOTS "")
if(LAPVAULT_SCREENSHOTS_URL)
  set(type " type=\"default\"")
  foreach(shot ${screenshots})
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 1 caption)
    # Only pictures that are published with docs/ may be named.
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/docs/${name}.png)
      message(FATAL_ERROR "The screenshot docs/${name}.png of the AppStream metadata is missing")
    endif()
    string(APPEND LAPVAULT_SCREENSHOTS
           "    <screenshot${type}>\n      <caption>${caption}</caption>\n"
           "      <image type=\"source\" width=\"640\" height=\"480\">"
           "${LAPVAULT_SCREENSHOTS_URL}/${name}.png</image>\n    </screenshot>\n")
    set(type "")
  endforeach()
  set(LAPVAULT_SCREENSHOTS "  <screenshots>\n${LAPVAULT_SCREENSHOTS}  </screenshots>\n")
endif()
set(metainfo ${CMAKE_BINARY_DIR}/${LAPVAULT_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/lapvault.metainfo.xml.in ${metainfo} @ONLY)

install(FILES ${metainfo} DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog} DESTINATION share/doc/lapvault)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lapvault.lintian-overrides
        DESTINATION share/lintian/overrides RENAME lapvault)
