#include "removal_on_signal.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace kelvohost {
namespace {

constexpr std::array<int, 4> endingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the handler reads. A slot's path is written before the slot is armed, and the handler
// only reads armed slots; the flags are lock-free atomics, which a handler may use.
constexpr std::size_t slotCount = 4;
char pendingPaths[slotCount][PATH_MAX + 1];
std::atomic<bool> armed[slotCount];
static_assert(std::atomic<bool>::is_always_lock_free);

// Whether the signals are held: not, held with none arrived, or the signal that arrived while
// they were held (the first; any later one would end the process the same way).
constexpr int notHeld = 0;
constexpr int heldWithNone = -1;
std::atomic<int> held{notHeld};
static_assert(std::atomic<int>::is_always_lock_free);

std::size_t alive = 0; // [main thread]
struct sigaction previous[endingSignals.size()];
bool installed[endingSignals.size()];

// [any thread] Only async-signal-safe calls: unlink, then the signal once more with its
// default action, delivered as soon as the handler returns (or at once outside one).
void removeThenEnd(int signal) {
    for (std::size_t i = 0; i < slotCount; ++i) {
        if (armed[i].load(std::memory_order_acquire)) {
            ::unlink(pendingPaths[i]);
        }
    }
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
}

// [any thread] The handler stays installed while signals are held, so a second signal is held
// as the first was; whichever thread the kernel picks, the hold is seen. SA_RESTART lets the
// step being held carry on through a held signal.
void onEndingSignal(int signal) {
    int expected = heldWithNone;
    if (held.compare_exchange_strong(expected, signal) || expected > 0) {
        return;
    }
    removeThenEnd(signal);
}

void installHandlers() {
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : endingSignals) {
        sigaddset(&action.sa_mask, signal); // one handler at a time
    }
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        installed[i] = false;
        struct sigaction current {};
        if (::sigaction(endingSignals[i], nullptr, &current) != 0 ||
            current.sa_handler == SIG_IGN) {
            continue; // an ignored signal (nohup, a background job) stays ignored
        }
        installed[i] = ::sigaction(endingSignals[i], &action, &previous[i]) == 0;
    }
}

void restoreHandlers() {
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        if (installed[i]) {
            ::sigaction(endingSignals[i], &previous[i], nullptr);
        }
    }
}

} // namespace

RemovalOnSignal::RemovalOnSignal(const std::filesystem::path& path) {
    const std::string& text = path.native();
    if (text.size() > PATH_MAX) {
        throw std::logic_error("temporary path too long");
    }
    slot_ = 0;
    while (slot_ < slotCount && armed[slot_].load(std::memory_order_relaxed)) {
        ++slot_;
    }
    if (slot_ == slotCount) {
        throw std::logic_error("too many temporary files to remove on a signal");
    }
    std::memcpy(pendingPaths[slot_], text.c_str(), text.size() + 1);
    armed[slot_].store(true, std::memory_order_release);
    if (alive++ == 0) {
        installHandlers();
    }
}

RemovalOnSignal::~RemovalOnSignal() {
    if (--alive == 0) {
        restoreHandlers();
    }
    armed[slot_].store(false, std::memory_order_release);
}

SignalsHeld::SignalsHeld() {
    int expected = notHeld;
    if (!held.compare_exchange_strong(expected, heldWithNone)) {
        throw std::logic_error("signals are held already");
    }
}

SignalsHeld::~SignalsHeld() {
    if (const int signal = held.exchange(notHeld); signal > 0) {
        removeThenEnd(signal);
    }
}

} // namespace kelvohost
