// Work run in a child process of its own, so that a crash in it (a library reading a hostile file)
// cannot take the viewer down. The child sends messages back; the parent handles them as they come.
#pragma once

#include <functional>
#include <string>

// The child's side: sends one message (a kind byte and any bytes) to the parent.
using SendToParent = std::function<void(char kind, const std::string& bytes)>;

// Runs work in a child process; onMessage gets every message the child sends, in order, while it
// runs. True when the child ended normally after work returned; false with a reason in one line
// (for example "it crashed (segmentation fault)") otherwise. When no child process can be made,
// work runs in this process instead.
bool RunIsolated(const std::function<void(const SendToParent& send)>& work,
                 const std::function<void(char kind, const std::string& bytes)>& onMessage, std::string& reason);
