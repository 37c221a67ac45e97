// The table of formats: which reader each name goes to, what the readers are told of a format, and
// the installed files made from the table (the MIME database file, the desktop entries, mimeapps.list).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "meshio/file_kind.h"
#include "meshio/formats.h"
#include "meshio/reader_choice.h"
#include "tests/support/test_support.h"

namespace {

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Every extension of every format goes to the format's reader, in any case and in any folder.
TEST(FormatTable, EachFormatsExtensionsGoToItsReader) {
    for (size_t f = 0; f < FileFormatCount; ++f) {
        const FileFormat& format = FileFormats[f];
        for (const char* extension : format.extensions) {
            if (extension == nullptr) continue;
            for (const std::string& name : {"m" + std::string(extension), "a.b/M" + Upper(extension)}) {
                EXPECT_EQ(static_cast<int>(ReaderOfName(name)), static_cast<int>(format.reader)) << name;
                EXPECT_EQ(IsImportedFormat(name), format.reader != FormatReader::Ascii) << name;
                EXPECT_EQ(FormatOfName(name), &format) << name;
            }
        }
    }
}

// The readers of the viewer's own formats, and of the names the table does not decide: no extension,
// a dot only in a folder's name, an extension the importer reads without a row of its own, one
// nobody reads.
TEST(FormatTable, OtherNamesGoToTheImporterOnlyWhenItReadsThem) {
    const struct {
        const char* name;
        FormatReader reader;
    } cases[] = {
        {"model", FormatReader::Ascii},          {"model.", FormatReader::Ascii},
        {"dir.stl/model", FormatReader::Ascii},  {"dir.obj/model.asc", FormatReader::Ascii},
        {"model.bak", FormatReader::Ascii},      {"model.stl.bak", FormatReader::Ascii},
        {"model.smd", FormatReader::Importer},   {"dir.asc/model.Stl", FormatReader::DirectStl},
        {"model.asc.obj", FormatReader::DirectObj}, {"MODEL.ASC", FormatReader::Ascii},
        {"model.msh", FormatReader::Ascii},      {"model.obj", FormatReader::DirectObj},
        {"model.STL", FormatReader::DirectStl},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(ReaderOfName(c.name)), static_cast<int>(c.reader)) << c.name;
    EXPECT_FALSE(IsImportedFormat(std::string("model.obj\0x", 11)));
}

// A reader is told the format's up axis unless another was asked for, and whether the file may name
// its own.
TEST(FormatTable, TheReaderIsToldTheFormatsUpAxisUnlessAnotherIsAsked) {
    const struct {
        const char* name;
        UpAxis asked, up;
        bool fileNamesUp;
    } cases[] = {
        {"a/b.STL", UpAxis::File, UpAxis::PlusZ, false}, {"b.3ds", UpAxis::File, UpAxis::PlusZ, false},
        {"b.3mf", UpAxis::File, UpAxis::PlusZ, false},   {"b.obj", UpAxis::File, UpAxis::PlusY, false},
        {"b.glb", UpAxis::File, UpAxis::PlusY, false},   {"dir.stl/b.ac", UpAxis::File, UpAxis::PlusY, false},
        {"b.smd", UpAxis::File, UpAxis::PlusZ, false},   {"b.Blend", UpAxis::File, UpAxis::PlusZ, false},
        {"b.cob", UpAxis::File, UpAxis::PlusZ, false},   {"b.hmp", UpAxis::File, UpAxis::PlusZ, false},
        {"b.csm", UpAxis::File, UpAxis::PlusZ, false},
        {"b.fbx", UpAxis::File, UpAxis::PlusY, true},    {"b.stl", UpAxis::MinusX, UpAxis::MinusX, false},
        {"b.obj", UpAxis::PlusZ, UpAxis::PlusZ, false},  {"dir.stl/b", UpAxis::File, UpAxis::PlusY, false},
    };
    for (const auto& c : cases) {
        ImportSettings settings;
        settings.up = c.asked;
        settings.seconds = 7;
        const FileToRead file = FileToReadFor(c.name, settings);
        EXPECT_EQ(file.name, c.name);
        EXPECT_EQ(file.settings.seconds, 7u) << c.name;
        EXPECT_EQ(static_cast<int>(file.Up()), static_cast<int>(c.up)) << c.name;
        EXPECT_EQ(file.fileNamesUp, c.fileNamesUp) << c.name;
    }
}

// What the first bytes of a file say it is names an extension the importer reads it by.
TEST(FormatTable, TheExtensionsFileKindsNameAreTheImportersOwn) {
    std::string stl(84, ' ');
    stl.replace(80, 4, std::string("\x01\0\0\0", 4));
    const std::pair<std::string, unsigned long long> heads[] = {
        {"ply\n", 500}, {"glTF\x02", 500}, {"Kaydara FBX Binary  ", 500}, {"xof 0303txt", 500},
        {"*3DSMAX_ASCIIEXPORT", 500}, {"OFF\n", 500}, {std::string("FORM\0\0\0\0LWO2", 12), 500}, {std::string("MM\x40\0\0\0", 6), 64},
        {stl, 134}, {"solid x\n", 500}, {"<COLLADA>", 500}, {"{\"asset\":{}}", 500}, {"v 1 2 3\n", 500},
    };
    for (const auto& [head, size] : heads) {
        const FileKind kind = GuessKindOfBytes(head, size);
        ASSERT_FALSE(kind.extension.empty()) << head;
        const FileFormat* format = FormatOfName("m" + kind.extension);
        ASSERT_NE(format, nullptr) << kind.extension;
        EXPECT_NE(static_cast<int>(format->reader), static_cast<int>(FormatReader::Ascii)) << kind.extension;
    }
}

std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}

// The files the build made from the table: the MIME database file defines exactly the types that
// are the table's own, with the globs of their claimed extensions; every desktop entry and the
// thumbnailer open exactly the types the table has.
TEST(FormatTable, TheInstalledFilesListExactlyTheTablesTypes) {
    std::set<std::string> types, ownTypes, globs;
    for (size_t f = 0; f < FileFormatCount; ++f) {
        const FileFormat& format = FileFormats[f];
        if (format.mimeType == nullptr) continue;
        types.insert(format.mimeType);
        if (format.ownType == nullptr) continue;
        ownTypes.insert(format.mimeType);
        for (size_t e = 0; e < format.ownType->globbed; ++e) globs.insert(std::string("*") + format.extensions[e]);
    }
    EXPECT_EQ(ownTypes, (std::set<std::string>{"model/x-3ds-ascii"}));
    EXPECT_EQ(globs, (std::set<std::string>{"*.asc"}));

    const std::string desktop = std::string(VELARO_BUILD_DIR) + "/desktop/";
    const std::string xml = ReadFileForTest(desktop + "velaro.xml");
    EXPECT_EQ(Matches(xml, "<mime-type type=\"([^\"]+)\""), ownTypes) << xml;
    EXPECT_EQ(Matches(xml, "<glob pattern=\"([^\"]+)\""), globs) << xml;
    EXPECT_EQ(Matches(xml, "value=\"([^\"]+)\""), (std::set<std::string>{"Ambient light color:", "Named object:"}));
    for (const std::string program : {VELARO_PROGRAMS}) {
        const std::string entry = ReadFileForTest(desktop + program + ".desktop");
        const std::set<std::string> lines = Matches(entry, "\nMimeType=([^\n]*)\n");
        ASSERT_EQ(lines.size(), 1u) << entry;
        EXPECT_EQ(*lines.begin(), MimeTypeList()) << program;
        EXPECT_EQ(Matches(*lines.begin(), "([^;]+);"), types) << program;
        EXPECT_EQ(entry.find('@'), std::string::npos) << entry;
    }
    // The thumbnailer takes every type the entries open. (That the package chooses no default
    // application, holding no mimeapps.list, is the package test's: a build folder made by an older
    // tree may still hold one that nothing installs.)
    const std::string thumbnailer = ReadFileForTest(desktop + "velaro.thumbnailer");
    EXPECT_EQ(Matches(thumbnailer, "\nMimeType=([^\n]*)\n"), (std::set<std::string>{MimeTypeList()})) << thumbnailer;
    EXPECT_EQ(thumbnailer.find('@'), std::string::npos) << thumbnailer;
}

}  // namespace
