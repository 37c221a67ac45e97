// The browser's run of the isolated work: in the page's frame, as the page has no processes.
#include "sandbox/isolated.h"

IsolatedEnd RunIsolated(const std::function<void(const SendToParent& send)>& work, const MessageHandler& onMessage,
                        const IsolationLimits&, std::string& reason) {
    // The page gives every run a frame of its own, so a crash in the work ends that frame alone and
    // the page starts a fresh one. The work runs here, on the page's own copies of its files, and
    // its messages are handled as they come.
    work([&onMessage](ImportMessage kind, const std::string& bytes) { onMessage(kind, bytes); });
    reason.clear();
    return IsolatedEnd::Finished;
}
