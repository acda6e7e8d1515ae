# wayland_protocol_client_code(TARGET XML NAME)
# Generates the client code of the Wayland protocol described in XML with
# wayland-scanner at build time (NAME-client-protocol.h and NAME-protocol.c)
# and adds it to TARGET, with the header's folder on its include path. The
# generated code is C, so the project enables C where it builds for Linux.
function(wayland_protocol_client_code target xml name)
  find_package(PkgConfig REQUIRED)
  pkg_get_variable(scanner wayland-scanner wayland_scanner)
  if(NOT scanner)
    message(FATAL_ERROR "wayland-scanner is needed (libwayland-dev)")
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}-protocol)
  set(header ${folder}/${name}-client-protocol.h)
  set(code ${folder}/${name}-protocol.c)
  add_custom_command(
    OUTPUT ${header} ${code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${scanner} client-header ${xml} ${header}
    COMMAND ${scanner} private-code ${xml} ${code}
    DEPENDS ${xml}
    COMMENT "Generating the ${name} client code")
  target_sources(${target} PRIVATE ${code} ${header})
  target_include_directories(${target} PUBLIC ${folder})
endfunction()
