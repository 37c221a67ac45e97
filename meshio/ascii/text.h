// Text helpers: file test, upper-casing with accent folding, words, integers.
#pragma once

#include <cstdint>
#include <string>

// True when the named file can be opened for reading as a regular file (the name is used unchanged).
bool FileExists(const std::string& name);
// Upper-cases a to z and folds the accented small letters of code page 437; same length.
std::string UpperFold(const std::string& s);
// Signed 16-bit value of a decimal or $hex number (optional leading blanks and sign); 0 when invalid.
int16_t ParseInt(const std::string& s);
// Takes the next blank-delimited word off the front of line (a line of fewer than two characters
// yields an empty word and is left alone).
std::string NextWord(std::string& line);
// The word NextWord would return, without changing s.
std::string FirstWord(const std::string& s);
