# Writes the importer's extension list into a source file of the viewer's browser module: runs the
# program that prints it (under the cross build's emulator, node) and puts its line into OUTPUT.
#   cmake -DEMULATOR=... -DPROGRAM=... -DOUTPUT=... -P importer_extensions.cmake
execute_process(COMMAND ${EMULATOR} ${PROGRAM} OUTPUT_VARIABLE list RESULT_VARIABLE failed
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed OR NOT list MATCHES "^[*][.][a-z0-9.]+(;[*][.][a-z0-9.]+)*$")
  message(FATAL_ERROR "the importer's extension list could not be taken (${failed}): '${list}'")
endif()
file(WRITE ${OUTPUT}.new
     "// The importer's extensions, taken from the importer by the build (cmake/importer_extensions.cmake).\n"
     "#include \"meshio/import/importer_extensions.h\"\n\n"
     "const char ImporterExtensionsTaken[] = \"${list}\";\n")
configure_file(${OUTPUT}.new ${OUTPUT} COPYONLY)
