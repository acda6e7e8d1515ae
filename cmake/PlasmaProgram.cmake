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

# plasma_program(NAME SOURCE RECORD_TARGET)
# One program: its entry point, the host and its own effect record. On Windows
# it also carries the application manifest (resource type 24, id 1).
function(plasma_program name source record_target)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${record_target} host)
  if(WIN32)
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/host/windows/application_manifest.rc)
  endif()
endfunction()
