# zlib for the browser build, compiled from the zlib sources that Debian ships in the package
# binutils-source (scripts/build-web unpacks them into LAPVAULT_ZLIB_SOURCE). It is the same
# zlib as the desktop's, so the report and the screenshots come out byte for byte the same.
set(LAPVAULT_ZLIB_SOURCE "" CACHE PATH "Folder of zlib's C sources for the browser build")
if(NOT EXISTS "${LAPVAULT_ZLIB_SOURCE}/deflate.c")
  message(FATAL_ERROR "The browser build needs zlib's sources in LAPVAULT_ZLIB_SOURCE "
                      "(scripts/build-web unpacks them)")
endif()
enable_language(C)
set(zlib_names adler32 compress crc32 deflate inffast inflate inftrees trees uncompr zutil)
list(TRANSFORM zlib_names PREPEND ${LAPVAULT_ZLIB_SOURCE}/)
list(TRANSFORM zlib_names APPEND .c)
add_library(lapvault_zlib STATIC ${zlib_names})
# Their code, their warnings: none of the project's warning flags apply to it.
set_property(TARGET lapvault_zlib PROPERTY COMPILE_OPTIONS -w)
target_include_directories(lapvault_zlib SYSTEM PUBLIC ${LAPVAULT_ZLIB_SOURCE})
add_library(ZLIB::ZLIB ALIAS lapvault_zlib)
set(ZLIB_FOUND TRUE)
