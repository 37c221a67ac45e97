# What `cmake --install` puts under the prefix: both programs, a manual page, a desktop entry and icons
# for each, the MIME type of 3D Studio ASCII meshes, and the README; and the tests of the installed tree.
include(GNUInstallDirs)

set(VELARO_PROGRAMS)
foreach(variant ${VELARO_VARIANTS})
  list(APPEND VELARO_PROGRAMS velaro-${variant})
endforeach()
set(VELARO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VELARO_PAGE_DATE "2026-12-22")  # the date the manual pages were last changed

install(TARGETS ${VELARO_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages: one template; a line that starts with "@<variant> " (such as "@mono ") is kept, without
# the mark, in the page of that program only.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/velaro.1.in)
file(READ ${CMAKE_SOURCE_DIR}/man/velaro.1.in velaro_man_template)
set(velaro_pages)
foreach(variant ${VELARO_VARIANTS})
  set(PROGRAM velaro-${variant})
  string(TOUPPER ${PROGRAM} PROGRAM_UPPER)
  string(REPLACE "-" "\\-" PROGRAM_UPPER ${PROGRAM_UPPER})
  set(VERSION ${PROJECT_VERSION})
  set(PAGE_DATE ${VELARO_PAGE_DATE})
  set(text "${velaro_man_template}")
  string(REGEX REPLACE "(^|\n)@${variant} " "\\1" text "${text}")
  string(REGEX REPLACE "(^|\n)@[a-z0-9_]+ [^\n]*" "" text "${text}")
  string(CONFIGURE "${text}" text @ONLY)
  if(text MATCHES "(^|\n)@")
    message(FATAL_ERROR "man/velaro.1.in: a line starts with a mark or a name that is not configured")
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

# Icons: each program renders the box scene headless; make_icon crops and scales it to each size.
set(velaro_icons)
foreach(program ${VELARO_PROGRAMS})
  set(dir ${CMAKE_BINARY_DIR}/icons/${program})
  add_custom_command(OUTPUT ${dir}/scene.png
                     COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
                             -DSCRIPT=${CMAKE_SOURCE_DIR}/desktop/icon.script -DDIR=${dir}
                             -P ${CMAKE_SOURCE_DIR}/cmake/RenderPicture.cmake
                     DEPENDS ${program} ${CMAKE_SOURCE_DIR}/desktop/icon.script
                             ${CMAKE_SOURCE_DIR}/cmake/RenderPicture.cmake
                     COMMENT "Rendering the box scene for the icon of ${program}")
  foreach(size ${VELARO_ICON_SIZES})
    set(icon ${dir}/${size}x${size}/apps/${program}.png)
    add_custom_command(OUTPUT ${icon}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/${size}x${size}/apps
                       COMMAND make_icon ${dir}/scene.png ${size} ${icon}
                       DEPENDS make_icon ${dir}/scene.png)
    list(APPEND velaro_icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
# Each program's desktop entry lives in its variant folder, beside the rest of what makes it differ.
foreach(variant ${VELARO_VARIANTS})
  install(FILES ${CMAKE_SOURCE_DIR}/variants/${variant}/velaro-${variant}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
add_custom_target(velaro_icons ALL DEPENDS ${velaro_icons})

install(FILES ${CMAKE_SOURCE_DIR}/desktop/velaro-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME velaro.xml)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence, as Debian keeps it: the copyright file beside the package's other documents.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The sample meshes, for the examples of the manual pages and the README.
file(GLOB velaro_samples ${CMAKE_SOURCE_DIR}/samples/*)
install(FILES ${velaro_samples} DESTINATION ${CMAKE_INSTALL_DATADIR}/velaro/samples)

# velaro-stereo is the default application for the types it opens (rather than the program that
# comes first by name): a mimeapps.list of the types of its desktop entry.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/variants/stereo/velaro-stereo.desktop)
file(STRINGS ${CMAKE_SOURCE_DIR}/variants/stereo/velaro-stereo.desktop velaro_mime_line REGEX "^MimeType=")
string(REGEX REPLACE "^MimeType=" "" velaro_mime_line "${velaro_mime_line}")
string(REPLACE "\\;" ";" velaro_mime_line "${velaro_mime_line}")  # file(STRINGS) escapes them
set(velaro_defaults "[Default Applications]\n")
foreach(type ${velaro_mime_line})
  string(APPEND velaro_defaults "${type}=velaro-stereo.desktop\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/desktop/mimeapps.list CONTENT "${velaro_defaults}")
install(FILES ${CMAKE_BINARY_DIR}/desktop/mimeapps.list DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The changelog of the package, compressed where Debian looks for it.
set(velaro_changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${velaro_changelog}.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog
                           ${velaro_changelog}
                   COMMAND gzip -9 -n -f ${velaro_changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(velaro_changelog ALL DEPENDS ${velaro_changelog}.gz)
install(FILES ${velaro_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(VELARO_TESTS)
  add_test(NAME install_tree
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                   ${VELARO_PROGRAMS})
  add_test(NAME debian_package
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                   ${CMAKE_SOURCE_DIR} ${VELARO_PROGRAMS})
  add_test(NAME run_build_configures COMMAND ${CMAKE_SOURCE_DIR}/tests/run_build_test.sh ${CMAKE_SOURCE_DIR}
                   ${VELARO_PROGRAMS})
  set_tests_properties(install_tree debian_package run_build_configures PROPERTIES TIMEOUT 300)
endif()
