#pragma once
// Reading the system's font configuration ahead: fontconfig parses its configuration files and
// font caches the first time it is asked (a fifth of the program's start-up), and Qt asks only
// at the first widget that needs a font. A thread of its own does it while the application
// connects to the display; Wait() before the first widget then finds it done, or waits for the
// rest, so that nothing is read twice. Where fontconfig is not loaded, nothing happens.
#include <thread>

class TFontConfigAhead {
public:
    TFontConfigAhead();
    ~TFontConfigAhead() { Wait(); }
    TFontConfigAhead(const TFontConfigAhead&) = delete;
    TFontConfigAhead& operator=(const TFontConfigAhead&) = delete;

    void Wait() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};
