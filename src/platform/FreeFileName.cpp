/*
 * Finds an unused name by probing the file system, counting up from the number the given name
 * already ends in, and creates nothing itself.
 */
#include "platform/FreeFileName.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

bool Taken(const std::filesystem::path& p) {
    std::error_code ec;
    // A dangling link is taken too: writing there would follow it.
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::string FreeFileName(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path p(path);
    if (path.empty() || !Taken(p)) return path;
    std::string stem = p.stem().string();
    const std::string ext = p.extension().string();
    long n = 1;
    // "name-7" goes on as "name-8", not "name-7-2".
    const std::size_t dash = stem.rfind('-');
    // One to six digits count as a number, so stol stays within a long: "scan-20240101" has eight
    // and goes on as "scan-20240101-2".
    if (dash != std::string::npos && dash + 1 < stem.size() && stem.size() - dash <= 7) {
        bool digits = true;
        for (std::size_t i = dash + 1; i < stem.size(); ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(stem[i]));
        if (digits) {
            n = std::stol(stem.substr(dash + 1));
            stem.resize(dash);
        }
    }
    // Without a numeric ending n is still 1, so the first try is "-2". Leading zeros are lost:
    // "a-007" goes on as "a-8".
    for (long k = n + 1;; ++k) {
        std::string name = stem;
        name.append("-").append(std::to_string(k)).append(ext);
        const fs::path candidate = p.parent_path() / name;
        if (!Taken(candidate)) return candidate.string();
    }
}
