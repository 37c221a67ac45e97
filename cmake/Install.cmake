# What `cmake --install` puts under the prefix: both programs, a manual page, a desktop entry and icons
# for each, the MIME type of 3D Studio ASCII meshes, and the README (tests/ tests the installed tree).
include(GNUInstallDirs)

set(VELARO_PROGRAMS)
foreach(variant ${VELARO_VARIANTS})
  list(APPEND VELARO_PROGRAMS velaro-${variant})
endforeach()
set(VELARO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VELARO_PAGE_DATE "2027-01-04")  # the date the manual pages were last changed

install(TARGETS ${VELARO_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The importer's programs, where the programs look for them: lib/velaro/ beside their bin/ (the one
# with assimp, and its twin with the direct readers alone).
install(TARGETS velaro-import velaro-import-direct RUNTIME DESTINATION lib/velaro)

include(cmake/Manual.cmake)

# Icons: each program renders the box scene headless; make_icon crops and scales it to each size.
set(velaro_icons)
foreach(program ${VELARO_PROGRAMS})
  set(dir ${CMAKE_BINARY_DIR}/icons/${program})
  add_custom_command(OUTPUT ${dir}/scene.png
                     COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
                             "-DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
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
# Each program's desktop entry lives in its variant folder, beside the rest of what makes it differ:
# variants/<name>/desktop.in, where @PROGRAM@ is the program's name and @MIME_TYPES@ the types of the
# table of formats (meshio/formats.cpp), which tools/mime_files fills in.
set(velaro_mime_files)
foreach(variant ${VELARO_VARIANTS})
  set(PROGRAM velaro-${variant})
  set(entry ${CMAKE_BINARY_DIR}/desktop/${PROGRAM}.desktop)
  add_custom_command(OUTPUT ${entry}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop
                     COMMAND mime_files entry ${CMAKE_SOURCE_DIR}/variants/${variant}/desktop.in ${PROGRAM} ${entry}
                     DEPENDS mime_files ${CMAKE_SOURCE_DIR}/variants/${variant}/desktop.in
                     COMMENT "Writing the desktop entry of ${PROGRAM}")
  list(APPEND velaro_mime_files ${entry})
  install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
add_custom_target(velaro_icons ALL DEPENDS ${velaro_icons})

# The MIME types the program defines itself (3D Studio ASCII meshes), from the table of formats.
set(velaro_mime_database ${CMAKE_BINARY_DIR}/desktop/velaro.xml)
add_custom_command(OUTPUT ${velaro_mime_database}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop
                   COMMAND mime_files database ${velaro_mime_database}
                   DEPENDS mime_files
                   COMMENT "Writing the MIME database file")
list(APPEND velaro_mime_files ${velaro_mime_database})
install(FILES ${velaro_mime_database} DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The reference and the pictures the README links to, where its links find them.
install(FILES ${CMAKE_SOURCE_DIR}/docs/reference.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
file(GLOB velaro_readme_pictures ${CMAKE_SOURCE_DIR}/docs/pictures/*.png)
install(FILES ${velaro_readme_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs/pictures)
# The licence, as Debian keeps it: the copyright file beside the package's other documents.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The sample meshes, for the examples of the manual pages and the README.
file(GLOB velaro_samples ${CMAKE_SOURCE_DIR}/samples/*)
install(FILES ${velaro_samples} DESTINATION ${CMAKE_INSTALL_DATADIR}/velaro/samples)

# The thumbnailer: file managers run it (without a display, often in a sandbox) for every type of the
# table of formats, as the desktop entries open them. velaro-mono draws it (grey shades suit a small
# picture better than red/green), else the first program built.
set(velaro_thumbnail_variant mono)
if(NOT mono IN_LIST VELARO_VARIANTS)
  list(GET VELARO_VARIANTS 0 velaro_thumbnail_variant)
endif()
set(velaro_thumbnailer ${CMAKE_BINARY_DIR}/desktop/velaro.thumbnailer)
add_custom_command(OUTPUT ${velaro_thumbnailer}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop
                   COMMAND mime_files entry ${CMAKE_SOURCE_DIR}/desktop/velaro.thumbnailer.in
                           velaro-${velaro_thumbnail_variant} ${velaro_thumbnailer}
                   DEPENDS mime_files ${CMAKE_SOURCE_DIR}/desktop/velaro.thumbnailer.in
                   COMMENT "Writing the thumbnailer")
list(APPEND velaro_mime_files ${velaro_thumbnailer})
install(FILES ${velaro_thumbnailer} DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
add_custom_target(velaro_mime_files ALL DEPENDS ${velaro_mime_files})

# The changelog of the package, compressed where Debian looks for it.
set(velaro_changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${velaro_changelog}.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog
                           ${velaro_changelog}
                   COMMAND gzip -9 -n -f ${velaro_changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(velaro_changelog ALL DEPENDS ${velaro_changelog}.gz)
install(FILES ${velaro_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Everything that `cmake --install` takes from the build, for a build of only what installing needs
# (tests/new_program_test.sh): a built file added to the install adds its target here.
add_custom_target(velaro_installed)
add_dependencies(velaro_installed ${VELARO_PROGRAMS} velaro_man_pages velaro_icons velaro_changelog velaro_mime_files)
