#pragma once
// Start-up work done on a thread of its own while the main thread goes on, and the work done so.
#include <functional>
#include <thread>

// Runs `work` on a thread of its own; Wait() (or the end of the object) waits for it. Where no
// thread is to be had, the work is done at once.
class TAhead {
public:
    explicit TAhead(const std::function<void()>& work);
    ~TAhead() { Wait(); }
    TAhead(const TAhead&) = delete;
    TAhead& operator=(const TAhead&) = delete;

    void Wait() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

// Reads the system's font configuration: fontconfig parses its configuration files and font
// caches the first time it is asked (a fifth of the program's start-up), and Qt asks only at
// the first widget that needs a font. Done ahead while the application connects to the display,
// and waited for before the first widget, so that nothing is read twice. Where fontconfig is
// not loaded, nothing happens.
void ReadFontConfiguration();
