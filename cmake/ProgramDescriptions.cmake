# What each program's picture is, in words, for the texts made from it: the
# programs' --help, their manual pages and the hacks' descriptions for the
# screen-saver daemon.
# name | one-line summary | what the picture is
set(program_descriptions
  "ripple | distorted rings of colour around the centre of the screen | distorted rings around the centre of the screen, red near the centre, green-blue towards the left edge and blue towards the right."
  "ripple2 | the ripple picture, second edition | the rings of ripple, from a second edition of its shader text that quantises in the other order."
  "swirl | turning palette bands around the centre of the screen | palette bands around the centre of the screen that turn and shift, pink near the centre, green-blue towards the left edge and green towards the right."
  "swirl2 | the swirl picture, second edition | the turning bands of swirl, from a second edition of its shader text that quantises in the other order."
  "arcs | palette bands running in arcs around a point | palette bands running in arcs around a point just below the middle of the screen, purple near it, pale grey towards the left edge and blue towards the right.")

# program_description(NAME SUMMARY_VARIABLE DETAIL_VARIABLE)
# The program's summary and detail; empty for a name the table lacks.
function(program_description name summary_variable detail_variable)
  set(summary "")
  set(detail "")
  foreach(row IN LISTS program_descriptions)
    string(REPLACE " | " ";" row "${row}")
    list(GET row 0 row_name)
    if(row_name STREQUAL name)
      list(GET row 1 summary)
      list(GET row 2 detail)
    endif()
  endforeach()
  set(${summary_variable} "${summary}" PARENT_SCOPE)
  set(${detail_variable} "${detail}" PARENT_SCOPE)
endfunction()
