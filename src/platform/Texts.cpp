#include "platform/Texts.h"

#include <atomic>
#include <cctype>

namespace {
std::atomic<TLanguage> language{TLanguage::Polish};

bool EqualsNoCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

TLanguage CurrentLanguage() noexcept {
    return language.load(std::memory_order_relaxed);
}
void SetLanguage(TLanguage l) noexcept {
    language.store(l, std::memory_order_relaxed);
}

std::optional<TLanguage> ParseLanguage(std::string_view code) noexcept {
    if (EqualsNoCase(code, "pl")) return TLanguage::Polish;
    if (EqualsNoCase(code, "en")) return TLanguage::English;
    return std::nullopt;
}

std::string_view LanguageCode(TLanguage l) noexcept {
    return l == TLanguage::English ? "en" : "pl";
}

TLanguage LanguageFromLocaleName(std::string_view name) noexcept {
    // The language is what stands before the territory, the codeset or the modifier.
    const std::size_t end = name.find_first_of("_-.@");
    return ParseLanguage(name.substr(0, end)) == TLanguage::English ? TLanguage::English
                                                                    : TLanguage::Polish;
}

std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char n = pattern[i + 1];
            if (n == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (n >= '1' && n <= '9') {
                const auto k = static_cast<std::size_t>(n - '1');
                if (k < args.size()) out += *(args.begin() + k);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
