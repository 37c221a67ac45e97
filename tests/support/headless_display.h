// The display for the drawing tests: open, windowless, silent.
#pragma once

// Selects a headless backend with no script and opens the display (once); clears the keyboard.
void OpenHeadlessDisplayForTest();
