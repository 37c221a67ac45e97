# Manual pages: one template, man/velaro.1.in, for every program; its lines @MANUAL_NAME@,
# @MANUAL_DESCRIPTION@, @MANUAL_OPTIONS@, @MANUAL_CONTROLS@ and @MANUAL_SEE_ALSO@ take the sections
# of the program's variants/<name>/manual.in, each followed by the same section of the shared parts
# it takes in (variants/<part>/manual.in), in the order its velaro_variant names them. In manual.in a
# line "@name" (or @description, @options, @controls, @see_also) starts a section; a section left out
# is empty. @PROGRAM@ is the program's name, @PROGRAM_ROFF@ the same with its dashes escaped.

set(velaro_manual_sections name description options controls see_also)

# The text of section SECTION (with its final newline; empty when left out) of manual.in in DIR.
function(velaro_manual_section out dir section)
  set(file ${CMAKE_SOURCE_DIR}/variants/${dir}/manual.in)
  set(${out} "" PARENT_SCOPE)
  if(NOT EXISTS ${file})
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} text)
  set(text "\n${text}")
  string(FIND "${text}" "\n@${section}\n" start)
  if(start EQUAL -1)
    return()
  endif()
  string(LENGTH "\n@${section}\n" mark)
  math(EXPR start "${start} + ${mark}")
  string(SUBSTRING "${text}" ${start} -1 text)
  string(JOIN "|" names ${velaro_manual_sections})
  if("\n${text}" MATCHES "\n@(${names})\n")
    string(FIND "\n${text}" "${CMAKE_MATCH_0}" end)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/velaro.1.in)
file(READ ${CMAKE_SOURCE_DIR}/man/velaro.1.in velaro_man_template)
set(velaro_pages)
foreach(variant ${VELARO_VARIANTS})
  set(PROGRAM velaro-${variant})
  string(REPLACE "-" "\\-" PROGRAM_ROFF ${PROGRAM})
  string(TOUPPER ${PROGRAM_ROFF} PROGRAM_UPPER)
  set(VERSION ${PROJECT_VERSION})
  set(PAGE_DATE ${VELARO_PAGE_DATE})
  get_property(parts GLOBAL PROPERTY VELARO_PARTS_${variant})
  set(text "${velaro_man_template}")
  foreach(section ${velaro_manual_sections})
    set(all "")
    foreach(dir ${variant} ${parts})
      velaro_manual_section(piece ${dir} ${section})
      string(APPEND all "${piece}")
    endforeach()
    string(TOUPPER "@MANUAL_${section}@\n" line)
    string(REPLACE "${line}" "${all}" text "${text}")
  endforeach()
  string(CONFIGURE "${text}" text @ONLY)
  if(text MATCHES "(^|\n)@")
    message(FATAL_ERROR "the manual page of ${PROGRAM}: a line starts with a mark or a name that is not configured")
  endif()
  string(FIND "${text}" "\n.SH NAME\n${PROGRAM_ROFF} \\- " named)
  if(named EQUAL -1)
    message(FATAL_ERROR "the manual page of ${PROGRAM} does not name it: variants/${variant}/manual.in needs a "
                        "section @name starting with @PROGRAM_ROFF@ \\-")
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${PROGRAM}.1)
  file(CONFIGURE OUTPUT ${page} CONTENT "${text}" @ONLY)
  # Compressed as Debian ships manual pages; -n leaves out name and time, so builds are reproducible.
  add_custom_command(OUTPUT ${page}.gz
                     COMMAND gzip -9 -n -k -f ${page}
                     DEPENDS ${page}
                     COMMENT "Compressing the manual page of ${PROGRAM}")
  list(APPEND velaro_pages ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(velaro_man_pages ALL DEPENDS ${velaro_pages})
