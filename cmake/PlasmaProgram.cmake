# plasma_program(NAME SOURCE RECORD_TARGET)
# One program: its entry point, the host and its own effect record. On Windows
# the executable is standalone and tiny: no C or C++ runtime, only the system
# DLLs the host calls.
function(plasma_program name source record_target)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${record_target} host)
  if(WIN32)
    plasma_make_standalone(${name})
  endif()
endfunction()

# Every standalone executable carries the application manifest (resource type
# 24, id 1), compiled by the cross toolchain's resource compiler.
if(WIN32)
  enable_language(RC)
endif()

function(plasma_make_standalone target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/host/windows/application_manifest.rc)
  target_compile_options(${target} PRIVATE ${PLASMA_STANDALONE_COMPILE_OPTIONS})
  target_link_options(${target} PRIVATE
    -nostdlib -nostartfiles -s
    -Wl,--entry=_program_entry
    -Wl,--gc-sections
    -Wl,--disable-dynamicbase -Wl,--disable-reloc-section
    -Wl,--no-insert-timestamp)
endfunction()

# Code that goes into a standalone executable: no exceptions, unwind tables,
# stack protector or thread-safe statics, which would pull in the runtime.
# SSE2 arithmetic keeps the clock's double-precision sums free of the x87's
# wider intermediates.
set(PLASMA_STANDALONE_COMPILE_OPTIONS
  -Os -ffreestanding -fno-exceptions -fno-rtti
  -fno-asynchronous-unwind-tables -fno-unwind-tables
  -fno-stack-protector -fno-threadsafe-statics
  -msse2 -mfpmath=sse -ffunction-sections -fdata-sections -fno-ident)
