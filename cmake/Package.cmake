# The Debian package of the programs: `cpack -G DEB` (or the `package` target) in a build folder;
# scripts/package.sh builds it with Debian's hardening flags and checks it with lintian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velaro)
set(CPACK_PACKAGE_VENDOR "VELARO team")
set(CPACK_PACKAGE_CONTACT "VELARO team <team@velaro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for flat-shaded polygon meshes, in stereo or grey")
# The long description, wrapped as Debian's control files want it: the shared text, its line @PROGRAMS@
# replaced by each program's own lines (variants/<name>/package.txt, where @PROGRAM@ is its name).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/description.txt)
file(READ ${CMAKE_SOURCE_DIR}/packaging/description.txt CPACK_PACKAGE_DESCRIPTION)
set(velaro_program_lines "")
foreach(variant ${VELARO_VARIANTS})
  set(PROGRAM velaro-${variant})
  set(file ${CMAKE_SOURCE_DIR}/variants/${variant}/package.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} lines)
  string(CONFIGURE "${lines}" lines @ONLY)
  string(APPEND velaro_program_lines "${lines}")
endforeach()
string(REPLACE "@PROGRAMS@\n" "${velaro_program_lines}" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, found by dpkg-shlibdeps, with the versions this system has.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# And the window's, which the programs open only when a window opens (frontends/sdl/*_calls_posix.cpp),
# so dpkg-shlibdeps cannot see them: SDL2 from 2.0.12 (SDL_SetTextureScaleMode), Xlib and Xext.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.12), libx11-6, libxext6")
# A cross build names its target's architecture (the toolchain file sets it).
if(VELARO_DEB_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VELARO_DEB_ARCHITECTURE})
endif()
include(CPack)
