// Text for the terminal: code page 437 shown as UTF-8, and UTF-8 kept with its control characters replaced.
#pragma once

#include <string>
#include <string_view>

// Appends code page 437 bytes as the terminal shows them; no byte can act as a control code there.
void AppendCp437AsUtf8(std::string& out, const std::string& cp437);
// Code page 437 bytes as UTF-8.
std::string Cp437AsUtf8(const std::string& cp437);

// A message as UTF-8 for the terminal: valid UTF-8 (paths and names as the user gave them) is kept;
// control characters (C0, DEL, C1) and bytes that are not UTF-8 show as code page 437 glyphs, so
// that nothing in the text can act as a terminal control.
std::string TerminalSafeUtf8(const std::string& text);

// True when text holds a control character: C0, DEL, or C1 written as UTF-8 (U+0080 to U+009F,
// such as U+0085, the next-line character) or as a raw byte outside UTF-8 (0x80 to 0x9F, such as
// 0x9B, the 8-bit CSI). Other bytes outside UTF-8 (a Latin-1 name's 0xE9) are not controls.
bool HasControlCharacter(std::string_view text);
