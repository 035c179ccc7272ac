#include "platform/Interrupt.h"

#include <signal.h>
#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t interruptSeen = 0;

extern "C" void noteInterrupt(int) {
    interruptSeen = 1;
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns with EINTR
    sigaction(signal, &action, nullptr);
}

}  // namespace

void catchInterrupt() {
    install(SIGINT, noteInterrupt);
    install(SIGTERM, noteInterrupt);
}

bool interrupted() {
    return interruptSeen != 0;
}

void ignoreBrokenPipe() {
    install(SIGPIPE, SIG_IGN);
}

}  // namespace platform
