// The queue of requests to the view loop, oldest first.
#include "machine/viewer_requests.h"

#include <deque>

namespace {
std::deque<ViewerRequest> waiting;
}

bool PostViewerRequest(const ViewerRequest& request) {
    // A full queue refuses the newcomer and keeps the older requests in order.
    if (waiting.size() >= static_cast<size_t>(MaxWaitingRequests)) return false;
    waiting.push_back(request);
    return true;
}

bool ViewerRequestWaiting() { return !waiting.empty(); }

bool TakeViewerRequest(ViewerRequest& request) {
    if (waiting.empty()) return false;
    // Moved out before pop_front, which destroys the element front() refers to; an empty queue
    // leaves request untouched.
    request = std::move(waiting.front());
    waiting.pop_front();
    return true;
}

void ResetViewerRequests() { waiting.clear(); }
