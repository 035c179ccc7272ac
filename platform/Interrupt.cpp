#include "platform/Interrupt.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>

#include <csignal>

namespace platform {

namespace {

// The first stop signal; later ones do not overwrite it.
volatile std::sig_atomic_t interruptSeen = 0;

constexpr int kStopSignals[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT};

extern "C" void noteInterrupt(int signal) {
    if (interruptSeen == 0)
        interruptSeen = signal;
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns with EINTR
    sigaction(signal, &action, nullptr);
}

// A null new action only reads the current one. With SA_SIGINFO set, sa_handler is not the field
// in use, so it is not compared.
bool ignored(int signal) {
    struct sigaction current = {};
    return sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
           current.sa_handler == SIG_IGN;
}

}  // namespace

void catchInterrupt() {
    for (const int signal : kStopSignals)
        if (!ignored(signal))
            install(signal, noteInterrupt);
}

bool interrupted() {
    return interruptSeen != 0;
}

int interruptSignal() {
    return interruptSeen;
}

int interruptedStatus() {
    // Read once, so a signal arriving between the test and the sum cannot change the result.
    const int signal = interruptSeen;
    return signal != 0 ? 128 + signal : 0;
}

bool waitForInput(int descriptor) {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : kStopSignals)
        sigaddset(&stops, signal);
    sigset_t before;
    if (pthread_sigmask(SIG_BLOCK, &stops, &before) != 0)
        return !interrupted();  // the read itself waits then, and a signal ends it with EINTR
    bool ready = false;
    while (!ready && !interrupted()) {
        pollfd wanted = {.fd = descriptor, .events = POLLIN, .revents = 0};
        // The mask before, with the stop signals let in for the wait alone.
        const int answer = ppoll(&wanted, 1, nullptr, &before);
        ready = answer > 0 || (answer < 0 && errno != EINTR);  // a failure: the read tells it
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return ready;
}

void ignoreBrokenPipe() {
    install(SIGPIPE, SIG_IGN);
}

}  // namespace platform
