# What makes the package a good Debian citizen besides the binaries: the
# copyright file, the changelog and a manual page for every command, all
# compressed as Debian expects. The five programs' pages are written by hand
# from one text; plasma-render's and the hacks' are made from their --help.
# The hacks' descriptions for the screen-saver daemon come from the same
# table as the programs' pages.
find_program(GZIP gzip REQUIRED)
find_program(HELP2MAN help2man REQUIRED)
set(docs ${PROJECT_BINARY_DIR}/debian-docs)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
file(MAKE_DIRECTORY ${docs})

# name | one-line summary | what the picture is
set(man_pages
  "ripple | distorted rings of colour around the centre of the screen | distorted rings around the centre of the screen, red near the centre, green-blue towards the left edge and blue towards the right."
  "ripple2 | the ripple picture, second edition | the rings of ripple, from a second edition of its shader text that quantises in the other order."
  "swirl | turning palette bands around the centre of the screen | palette bands around the centre of the screen that turn and shift, pink near the centre, green-blue towards the left edge and green towards the right."
  "swirl2 | the swirl picture, second edition | the turning bands of swirl, from a second edition of its shader text that quantises in the other order."
  "arcs | palette bands running in arcs around a point | palette bands running in arcs around a point just below the middle of the screen, purple near it, pale grey towards the left edge and blue towards the right.")

set(compressed)
set(hack_descriptions)
foreach(page IN LISTS man_pages)
  string(REPLACE " | " ";" page "${page}")
  list(GET page 0 PROGRAM)
  list(GET page 1 SUMMARY)
  list(GET page 2 DETAIL)
  string(TOUPPER ${PROGRAM} PROGRAM_UPPER)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/program.6.in ${docs}/${PROGRAM}.6 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/xscreensaver/hack.xml.in
                 ${docs}/plasma-${PROGRAM}.xml @ONLY)
  list(APPEND compressed ${docs}/${PROGRAM}.6.gz)
  list(APPEND hack_descriptions ${docs}/plasma-${PROGRAM}.xml)
endforeach()

# A manual page made from a command's --help: TARGET SECTION SUMMARY.
function(page_from_help target section summary)
  add_custom_command(OUTPUT ${docs}/${target}.${section}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1797120000
            ${HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
            --section=${section} --name=${summary}
            --output=${docs}/${target}.${section} $<TARGET_FILE:${target}>
    DEPENDS ${target} VERBATIM)
endfunction()
page_from_help(plasma-render 1 "draw the plasma effects offscreen into pictures and clips")
foreach(name IN LISTS PLASMA_PROGRAMS)
  page_from_help(plasma-${name} 6
    "the ${name} effect as a screen saver: for the X screen-saver daemon, or on a Wayland desktop's layers")
  list(APPEND compressed ${docs}/plasma-${name}.6.gz)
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
