#include "hosts/cli/terminal/interrupt_watch.h"

#include <csignal>

namespace cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;
struct sigaction replaced_action {};
bool replaced = false;

extern "C" void NoteInterrupt(int) { interrupted = 1; }

}  // namespace

InterruptWatch::InterruptWatch() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    // The handler runs once; the next SIGINT finds the default action back in place.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    replaced = sigaction(SIGINT, &action, &replaced_action) == 0;
}

InterruptWatch::~InterruptWatch() {
    if (replaced) sigaction(SIGINT, &replaced_action, nullptr);
    replaced = false;
}

bool InterruptWatch::Interrupted() noexcept { return interrupted != 0; }

}  // namespace cli
