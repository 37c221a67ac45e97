# The web page's own generated files, for the site (cmake/Web.cmake puts them beside the page):
# each program's help (tools/page_help.cpp, built for the browser and run by node: the controls of
# its F1 page and the formats it opens), the list of the samples, and the README.
# Sets velaro_page_generated (the files) and velaro_page_tools (the targets that write them).
set(velaro_page_generated ${CMAKE_SOURCE_DIR}/README.md)
set(velaro_page_tools "")
# node alone: the emulator's own flags are for another node than Debian's.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 velaro_node)
foreach(variant ${VELARO_VARIANTS})
  add_executable(page_help_${variant} ${CMAKE_SOURCE_DIR}/tools/page_help.cpp)
  target_include_directories(page_help_${variant} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(page_help_${variant} PRIVATE velaro_variant_${variant} velaro_app)
  # Run by node at build time, on the real file system; the module compiled at once (node's own
  # fetch cannot read a file path).
  target_link_options(page_help_${variant} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
  set(help ${CMAKE_BINARY_DIR}/generated/page-help-${variant}.js)
  add_custom_command(OUTPUT ${help}
    COMMAND ${velaro_node} $<TARGET_FILE:page_help_${variant}> ${variant} ${help}
    DEPENDS page_help_${variant}
    COMMENT "The page's help of velaro-${variant}"
    VERBATIM)
  list(APPEND velaro_page_generated ${help})
endforeach()
add_custom_target(velaro_page_help DEPENDS ${velaro_page_generated})
list(APPEND velaro_page_tools velaro_page_help)

# The samples the page offers: the files of samples/, which the site serves in samples/.
file(GLOB velaro_sample_paths CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/*)
set(velaro_sample_names "")
foreach(path ${velaro_sample_paths})
  get_filename_component(name ${path} NAME)
  velaro_json_string(quoted ${name})
  list(APPEND velaro_sample_names "${quoted}")
endforeach()
list(SORT velaro_sample_names)
list(JOIN velaro_sample_names ", " velaro_sample_names)
set(velaro_samples_js ${CMAKE_BINARY_DIR}/generated/samples.js)
file(WRITE ${velaro_samples_js}.new
     "// The samples this page offers, written by the build from the files of samples/.\n"
     "'use strict';\nwindow.velaroSamples = [${velaro_sample_names}];\n")
configure_file(${velaro_samples_js}.new ${velaro_samples_js} COPYONLY)
list(APPEND velaro_page_generated ${velaro_samples_js})
