// Waiting in a test for something the event loop brings about (a deferred start-up, a timer's
// work), on the condition itself rather than for a fixed time.
#pragma once

#include <functional>

// Runs the event loop until done() holds, and says whether it does. The bound only keeps a
// broken case from hanging: on a loaded machine a window's start-up can take seconds.
bool WaitFor(const std::function<bool()>& done);
