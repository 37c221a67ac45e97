// The console's 40 x 25 character screen over the picture, and its current row mirrored to the log.
#pragma once

#include <cstddef>

constexpr int ConsoleColumns = 40;
constexpr int ConsoleRows = 25;

// An empty screen with the cursor in the top left corner (the mode set leaves it so).
void ScreenReset();
// Writes text from the cursor on, wrapping at the right edge and scrolling at the bottom.
void ScreenPutText(const unsigned char* text, size_t size);
// Shows the current row, as it stands, on a terminal: text rewritten in place (the reader's
// percentage) reaches it a few times a second at most; a log that is no terminal only gets
// finished lines.
void ScreenShowRow();
// Ends the line: the row goes to the log, the cursor to the start of the next row.
void ScreenNewLine();
// Blanks the text of the current row and puts the cursor at its start; the row is empty in the log
// (and on a terminal) again.
void ScreenClearRow();
// Moves the cursor to a cell (0-based, within the screen); leaving the row ends its line in the log.
void ScreenMoveTo(int column, int row);
// The cursor's row (0-based).
int ScreenRow();
// Ends the line in the log when the row holds text (before the console goes back to the terminal).
void ScreenEndPartLine();

// Draws the console text not yet drawn into the visible frame (video.h's VisibleFrame calls it, so that whoever
// looks at the frame sees the text).
void ConsoleSettleFrame();
