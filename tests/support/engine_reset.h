// The engine's state between tests: the tables obtained once, the shared defaults, an empty store.
#pragma once

// Allocates the tables once, then sets the engine defaults and empties the store.
void ResetEngineForTest();
