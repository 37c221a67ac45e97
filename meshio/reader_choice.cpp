// The reader of a file name: the table's, where the importer reads the extension.
#include "meshio/reader_choice.h"

#include "meshio/import/importer_extensions.h"

// Sorts names between the readers: an ASCII entry in the table wins even where the importer knows
// the extension, and the importer's own list can overrule any other entry. The functions below
// build on the same table lookup.
FormatReader ReaderOfName(const std::string& name) {
    const std::string extension = LowerExtension(name);
    if (extension.empty() || extension == ".") return FormatReader::Ascii;
    const FileFormat* format = FormatOfName(name);
    if (format != nullptr && format->reader == FormatReader::Ascii) return FormatReader::Ascii;
    if (!ImporterReadsExtension(extension)) return FormatReader::Ascii;
    return format != nullptr ? format->reader : FormatReader::Importer;
}

bool IsImportedFormat(const std::string& name) { return ReaderOfName(name) != FormatReader::Ascii; }

FileToRead FileToReadFor(const std::string& name, const ImportSettings& settings) {
    FileToRead file;
    file.name = name;
    file.settings = settings;
    const FileFormat* format = FormatOfName(name);
    // Without an entry, or with one that says File, formatUp keeps its default.
    if (format != nullptr && format->up != UpAxis::File) file.formatUp = format->up;
    file.fileNamesUp = format != nullptr && format->fileNamesUp;
    return file;
}
