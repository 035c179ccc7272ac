#include "app/EventDescriptors.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace {

// Threads the toolkit may start besides its pool: the file dialog's gatherer
// and one spare.
constexpr int kThreadsBesidesPool = 2;
// Files the handlers of a pump may hold open at once.
constexpr int kHandlerFiles = 16;
// An idle window holds 17, its first painting threads among them.
constexpr int kWindowOwn = 24;
constexpr int kWalkLeast = 4;

}  // namespace

int descriptorsForEvents() {
    const int poolThreads = std::max(QThreadPool::globalInstance()->maxThreadCount(), QThread::idealThreadCount());
    return poolThreads + kThreadsBesidesPool + kHandlerFiles;
}

int descriptorsForWindow() {
    return kWindowOwn + descriptorsForEvents() + kWalkLeast;
}
