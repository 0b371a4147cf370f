# Run by CPack on the staged package: strips the programs as Debian's own tools do, the symbols
# and also the compiler's notes (.comment, .note) that nothing at run time reads.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program ${programs})
  file(READ "${program}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")  # an ELF file, not the launcher script
    execute_process(COMMAND "${CPACK_LAPVAULT_STRIP}" --remove-section=.comment
                            --remove-section=.note "${program}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
