# What makes the package a good Debian citizen besides the binaries: the
# copyright file, the changelog and a manual page for every command, all
# compressed as Debian expects. Every page is made from its command's own
# --help and --version; the five programs' pages add what their picture is,
# from the table the programs' help takes its summaries from
# (ProgramDescriptions.cmake), as do the hacks' descriptions for the
# screen-saver daemon.
find_program(GZIP gzip REQUIRED)
find_program(HELP2MAN help2man REQUIRED)
set(docs ${PROJECT_BINARY_DIR}/debian-docs)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
file(MAKE_DIRECTORY ${docs})

set(compressed)
set(hack_descriptions)
foreach(PROGRAM IN LISTS PLASMA_PROGRAMS)
  program_description(${PROGRAM} SUMMARY DETAIL)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/program.h2m.in ${docs}/${PROGRAM}.h2m @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/xscreensaver/hack.xml.in
                 ${docs}/plasma-${PROGRAM}.xml @ONLY)
  list(APPEND hack_descriptions ${docs}/plasma-${PROGRAM}.xml)
endforeach()

# A manual page made from a command's --help and --version: TARGET SECTION
# SUMMARY [INCLUDE], INCLUDE being more text for the page in the form the
# page maker reads.
function(page_from_help target section summary)
  set(include_options)
  set(include_files)
  if(ARGC GREATER 3)
    set(include_options --include=${ARGV3})
    set(include_files ${ARGV3})
  endif()
  add_custom_command(OUTPUT ${docs}/${target}.${section}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1797120000
            ${HELP2MAN} --no-info --no-discard-stderr ${include_options}
            --section=${section} --name=${summary}
            --output=${docs}/${target}.${section} $<TARGET_FILE:${target}>
    DEPENDS ${target} ${include_files} VERBATIM)
endfunction()
page_from_help(plasma-render 1 "draw the plasma effects offscreen into pictures and clips")
foreach(name IN LISTS PLASMA_PROGRAMS)
  program_description(${name} summary detail)
  page_from_help(${name} 6 "${summary}" ${docs}/${name}.h2m)
  page_from_help(plasma-${name} 6
    "the ${name} effect as a screen saver: for the X screen-saver daemon, or on a Wayland desktop's layers")
  list(APPEND compressed ${docs}/${name}.6.gz ${docs}/plasma-${name}.6.gz)
endforeach()
list(APPEND compressed ${docs}/plasma-render.1.gz ${docs}/changelog.gz)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${docs}/changelog COPYONLY)

foreach(file IN LISTS compressed)
  string(REGEX REPLACE "\\.gz$" "" source ${file})
  add_custom_command(OUTPUT ${file}
    COMMAND ${GZIP} -9nf -k ${source}
    DEPENDS ${source} VERBATIM)
endforeach()
add_custom_target(debian_documents ALL DEPENDS ${compressed})

install(FILES ${docs}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
  DESTINATION ${doc_dir})
install(FILES ${docs}/plasma-render.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
list(FILTER compressed INCLUDE REGEX "\\.6\\.gz$")
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${hack_descriptions} DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
