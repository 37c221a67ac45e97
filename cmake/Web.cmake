# The browser build (emcmake cmake, the libraries of scripts/web_libs.sh found through
# CMAKE_FIND_ROOT_PATH and PKG_CONFIG_LIBDIR): each program becomes velaro-NAME.js and .wasm, a module
# factory the page calls once per run with the run's arguments and files.
set(VELARO_WEB_PREFIX "" CACHE PATH "The prefix of the browser's libraries (scripts/web_libs.sh)")
# assimp's own static dependencies: zip archives and zlib.
target_link_libraries(velaro_meshio_import PUBLIC ${VELARO_WEB_PREFIX}/lib/libminizip.a
                      ${VELARO_WEB_PREFIX}/lib/libz.a)
foreach(variant ${VELARO_VARIANTS})
  string(TOUPPER ${variant} upper)
  string(SUBSTRING ${upper} 0 1 first)
  string(SUBSTRING ${variant} 1 -1 rest)
  set_target_properties(velaro-${variant} PROPERTIES SUFFIX .js)
  target_link_options(velaro-${variant} PRIVATE
    # The view loop waits for the display and for input: those waits give the browser its turn.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE=1 -sEXPORT_NAME=createVelaro${first}${rest}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=FS)
endforeach()
