/*
 * Turns stop signals into one stored number that ordinary code polls: the handler does nothing but
 * store it, and nothing here sets it back to 0, so a stop request stays.
 */
#include "platform/Interrupt.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

// The first stop signal; later ones do not overwrite it.
volatile std::sig_atomic_t interruptSeen = 0;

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
    for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT})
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

void ignoreBrokenPipe() {
    install(SIGPIPE, SIG_IGN);
}

}  // namespace platform
