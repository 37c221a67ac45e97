# The browser build (emcmake cmake, the libraries of scripts/web_libs.sh found through
# CMAKE_FIND_ROOT_PATH and PKG_CONFIG_LIBDIR): each program becomes velaro-NAME.js and .wasm, a module
# factory the page calls once per run with the run's arguments and files; the target velaro_site
# puts the page together in site/: frontends/web/, the programs, the list of them, the samples.
set(VELARO_WEB_PREFIX "" CACHE PATH "The prefix of the browser's libraries (scripts/web_libs.sh)")
# assimp's own static dependencies: zip archives and zlib.
target_link_libraries(velaro_meshio_import PUBLIC ${VELARO_WEB_PREFIX}/lib/libminizip.a
                      ${VELARO_WEB_PREFIX}/lib/libz.a)

# The importer's module: run in a worker of the page's frame, one import a run (frontends/web/
# import_worker.js); the viewer's modules hold no importer and load it only for a file that needs it.
# The importer's library throws and catches C++ exceptions in its ordinary course (glTF's binary
# form among others): its module is built and linked to catch them. The viewer's modules catch none
# and go without, which keeps their calls plain.
target_compile_options(velaro_meshio_import PRIVATE -fexceptions)
set_target_properties(velaro-import PROPERTIES SUFFIX .js)
target_link_options(velaro-import PRIVATE -fexceptions
  -sMODULARIZE=1 -sEXPORT_NAME=createVelaroImport
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB -sTOTAL_STACK=8MB
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=worker
  -sEXPORTED_RUNTIME_METHODS=FS)

# The importer's list of extensions (tools/importer_extensions, the rule in CMakeLists.txt), run
# under node on the build machine's files; one file, the module inside: the node of a newer Debian
# fetches a module beside it by URL and fails.
add_executable(importer_extensions ${CMAKE_SOURCE_DIR}/tools/importer_extensions.cpp)
target_link_libraries(importer_extensions PRIVATE PkgConfig::ASSIMP ${VELARO_WEB_PREFIX}/lib/libminizip.a
                      ${VELARO_WEB_PREFIX}/lib/libz.a)
set_target_properties(importer_extensions PROPERTIES SUFFIX .js)
target_link_options(importer_extensions PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sSINGLE_FILE=1)

# The text as a JSON string.
function(velaro_json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The page's list of programs, in the order of VELARO_VARIANTS: each with its name, its entry in the
# page's list of programs, its module factory and the page's choices it takes beyond the shared ones.
# Its entry and choices come from variants/<name>/page.txt, lines "label: TEXT" and "choices: ID...".
set(velaro_programs "")
foreach(variant ${VELARO_VARIANTS})
  string(TOUPPER ${variant} upper)
  string(SUBSTRING ${upper} 0 1 first)
  string(SUBSTRING ${variant} 1 -1 rest)
  set(factory createVelaro${first}${rest})
  set_target_properties(velaro-${variant} PROPERTIES SUFFIX .js)
  target_link_options(velaro-${variant} PRIVATE
    # The view loop waits for the display and for input: those waits give the browser its turn.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE=1 -sEXPORT_NAME=${factory}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=FS)

  set(file ${CMAKE_SOURCE_DIR}/variants/${variant}/page.txt)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "velaro-${variant} has no entry for the web page: variants/${variant}/page.txt")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines)
  set(label "")
  set(choices "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^label: (.+)$")
      set(label "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^choices: (.+)$")
      string(REGEX REPLACE " +" ";" ids "${CMAKE_MATCH_1}")
      foreach(id ${ids})
        velaro_json_string(quoted ${id})
        list(APPEND choices ${quoted})
      endforeach()
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "variants/${variant}/page.txt: a line neither 'label: TEXT' nor 'choices: ID...': ${line}")
    endif()
  endforeach()
  if(label STREQUAL "")
    message(FATAL_ERROR "variants/${variant}/page.txt needs a line 'label: TEXT' (the program's entry on the page)")
  endif()
  velaro_json_string(name ${variant})
  velaro_json_string(title "velaro-${variant} (${label})")
  velaro_json_string(factory ${factory})
  list(JOIN choices ", " choices)
  if(NOT velaro_programs STREQUAL "")
    string(APPEND velaro_programs ",\n")
  endif()
  string(APPEND velaro_programs "  {\"name\": ${name}, \"title\": ${title}, \"factory\": ${factory}, \"choices\": [${choices}]}")
endforeach()
# The extensions of the mesh formats (the rows of meshio/formats.cpp's table): the page opens the
# file of a drop whose name ends in one of them.
set(formats_file ${CMAKE_SOURCE_DIR}/meshio/formats.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${formats_file})
file(STRINGS ${formats_file} format_rows REGEX "^    {\"[^\"]+\", {\"[.]")
set(velaro_model_extensions "")
foreach(row IN LISTS format_rows)
  string(REGEX MATCH "{(\"[.][a-z0-9]+\"(, \"[.][a-z0-9]+\")*)}" found "${row}")
  list(APPEND velaro_model_extensions "${CMAKE_MATCH_1}")
endforeach()
if(NOT velaro_model_extensions MATCHES "\"[.]obj\"")
  message(FATAL_ERROR "no format table's extensions found in ${formats_file} (the page needs them)")
endif()
list(JOIN velaro_model_extensions ", " velaro_model_extensions)
set(velaro_programs_js ${CMAKE_BINARY_DIR}/generated/programs.js)
# Written through a copy that changes the file only when its text changes.
file(WRITE ${velaro_programs_js}.new
     "// The programs of this page, written by the build from VELARO_VARIANTS and variants/<name>/page.txt.\n"
     "'use strict';\nwindow.velaroPrograms = [\n${velaro_programs}\n];\n"
     "// The extensions of the mesh formats, from the format table.\n"
     "window.velaroModelExtensions = [${velaro_model_extensions}];\n")
configure_file(${velaro_programs_js}.new ${velaro_programs_js} COPYONLY)

include(${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake)

# The page: rebuilt whole each time, so that no file of an earlier build stays behind.
set(velaro_site ${CMAKE_BINARY_DIR}/site)
file(GLOB velaro_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/frontends/web/*)
file(GLOB velaro_page_samples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/*)
set(velaro_modules $<TARGET_FILE:velaro-import> $<TARGET_FILE_DIR:velaro-import>/velaro-import.wasm)
foreach(variant ${VELARO_VARIANTS})
  list(APPEND velaro_modules $<TARGET_FILE:velaro-${variant}> $<TARGET_FILE_DIR:velaro-${variant}>/velaro-${variant}.wasm)
endforeach()
add_custom_target(velaro_site ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${velaro_site}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${velaro_site}/samples
  COMMAND ${CMAKE_COMMAND} -E copy ${velaro_page_files} ${velaro_programs_js} ${velaro_modules} ${velaro_page_generated} ${velaro_site}
  COMMAND ${CMAKE_COMMAND} -E copy ${velaro_page_samples} ${velaro_site}/samples
  COMMENT "Putting the page together in ${velaro_site}"
  VERBATIM)
add_dependencies(velaro_site velaro-import)
foreach(variant ${VELARO_VARIANTS})
  add_dependencies(velaro_site velaro-${variant})
endforeach()
add_dependencies(velaro_site ${velaro_page_tools})
