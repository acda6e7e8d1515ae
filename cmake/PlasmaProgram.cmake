# Everything the Windows build makes goes into a standalone, tiny executable:
# no C or C++ runtime, only the system DLLs the host calls. The code has no
# exceptions, unwind tables, stack protector or thread-safe statics, which
# would pull in the runtime; SSE2 arithmetic keeps the clock's
# double-precision sums free of the x87's wider intermediates. These are the
# only standalone flags: every target below this folder takes them.
if(WIN32)
  add_compile_options(
    -Os -ffreestanding -fno-exceptions -fno-rtti
    -fno-asynchronous-unwind-tables -fno-unwind-tables
    -fno-stack-protector -fno-threadsafe-statics
    -msse2 -mfpmath=sse -ffunction-sections -fdata-sections -fno-ident)
  add_link_options(
    -nostdlib -nostartfiles -s
    -Wl,--entry=_program_entry
    -Wl,--gc-sections
    -Wl,--disable-dynamicbase -Wl,--disable-reloc-section
    -Wl,--no-insert-timestamp)
  # For the application manifest that every executable carries.
  enable_language(RC)
endif()

# plasma_program(NAME SOURCE RECORD_TARGET [SUMMARY TEXT])
# One program: its entry point, the host and its own effect record. On Windows
# it also carries the application manifest (resource type 24, id 1). On Linux
# it answers --help with its own constant text, made here from its name and
# its summary (the programs' table in ProgramDescriptions.cmake, or SUMMARY
# for a program the table lacks), and --version with the project's version.
function(plasma_program name source record_target)
  cmake_parse_arguments(PARSE_ARGV 3 program "" SUMMARY "")
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${record_target} host)
  if(WIN32)
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/host/windows/application_manifest.rc)
  else()
    program_description(${name} summary detail)
    if(program_SUMMARY)
      set(summary "${program_SUMMARY}")
    endif()
    if(NOT summary)
      message(FATAL_ERROR "program ${name} has no summary for its --help")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/host/linux/entry/program_help.cpp.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${name}_help.cpp @ONLY)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_help.cpp)
    target_link_libraries(${name} PRIVATE host_program_command_line)
  endif()
endfunction()
