/*
 * Polls a condition while the Qt event loop runs, up to a fixed bound. The condition is called at
 * least twice, so it must bear repeating.
 */
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

constexpr int WaitBoundMs = 60000;
constexpr int EventWaitMs = 10;

} // namespace

bool WaitFor(const std::function<bool()>& done) {
    const QDeadlineTimer bound(WaitBoundMs);
    while (!done() && !bound.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, EventWaitMs);
    }
    // Asked again because the last events may have met it just as the bound ran out.
    return done();
}
