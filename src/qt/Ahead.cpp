#include "qt/Ahead.h"

#include <dlfcn.h>

#include <system_error>

TAhead::TAhead(const std::function<void()>& work) {
    try {
        thread_ = std::thread(work);
    } catch (const std::system_error&) {
        work();
    }
}

void ReadFontConfiguration() {
    // Qt's font database links fontconfig; looked up rather than linked, so that the program
    // does not depend on it itself. FcInit is thread-safe: should another caller come first,
    // one of the two configurations is dropped.
    using TFcInit = int (*)();
    auto* init = reinterpret_cast<TFcInit>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (init != nullptr) init();
}
