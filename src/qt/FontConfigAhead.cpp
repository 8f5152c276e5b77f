#include "qt/FontConfigAhead.h"

#include <dlfcn.h>

#include <system_error>

TFontConfigAhead::TFontConfigAhead() {
    // Qt's font database links fontconfig; looked up rather than linked, so that the program
    // does not depend on it itself. FcInit is thread-safe: should another caller come first,
    // one of the two configurations is dropped.
    using TFcInit = int (*)();
    auto* init = reinterpret_cast<TFcInit>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (init == nullptr) return;
    try {
        thread_ = std::thread([init] { init(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt reads the configuration itself when it needs it.
    }
}
