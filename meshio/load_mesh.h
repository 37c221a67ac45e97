// The one entry that reads a mesh file: the importer for the formats it knows, else the ASCII reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MeshLoad {
    enum Outcome {
        Read,         // something was added to the store
        NothingRead,  // the file held no vertex and no face
        Failed,       // the importer could not import the file; the store is unchanged
        InputOutputError,  // reading a file failed (reason: "NAME: what the system said")
        Stopped,           // a close request (a signal, Escape, the window closed) stopped the import
        NoProcess,         // no process could be made for the importer (reason says why); nothing was read
    } outcome = Read;
    bool imported = false;  // read through the importer (else the ASCII reader)
    std::string reason;     // for Failed and NoProcess: the reason, one line
    std::vector<std::string> refused;  // files the model names that were not read (outside its folder)
    // Faces dropped because they name vertices outside their object (both readers), and, for the
    // ASCII reader, vertex and face lines dropped because the tables were full.
    long long outsideFaces = 0, droppedVertices = 0, droppedFaces = 0;
};

// Reads the named file into the store with its console lines ("Loading : ", the rule, the running
// percentage, the object lines, "Ready."). Files the importer reads (IsImportedFormat) are
// simplified to the room left when needed; when sized is true they enter the store at about the
// box scene's size (the exact fit follows the centring), else scaled by 0.1. Every other name goes
// to LoadAsciiMesh with the scales 0.1, unchanged.
//
// The importer runs in a process of its own, confined to reading files, which it may read only
// from the model's folder and below, under an address-space limit (ImportAddressSpace) and a limit
// of seconds, of processor time and on the clock (ImportSeconds); a close request stops it at once.
MeshLoad LoadMeshFile(const std::string& name, bool sized, uint8_t colour);

// Seconds the importer may take for one file, processor time and on the clock; 0: the default,
// DefaultImportSeconds.
extern unsigned ImportSecondsAsked;
// 30 seconds and 3 more for each started megabyte (10^6 bytes) of the file.
unsigned DefaultImportSeconds(unsigned long long fileBytes);
// The address space the importer may use beside what the viewer has mapped already: 16 bytes for
// each byte of the file, at least 512 MiB, at most three quarters of the machine's memory (never
// below those 512 MiB).
unsigned long long ImportAddressSpace(unsigned long long fileBytes, unsigned long long machineMemory);
