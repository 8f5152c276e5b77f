#pragma once
// The language of the program's own texts and the lookup that every text table of the core
// shares. Each layer keeps its texts in a table keyed by its own enum (analysis/AnalysisTexts,
// results/ReportTexts, ...): both languages of a message stand side by side, and a missing or
// misplaced entry fails the build.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

enum class TLanguage { Polish, English };

// Chosen once at start (by the window program or the CLI) before any text is produced; read
// from any thread.
TLanguage CurrentLanguage() noexcept;
void SetLanguage(TLanguage language) noexcept;

// "pl" / "en" (case-insensitive); anything else is no language.
std::optional<TLanguage> ParseLanguage(std::string_view code) noexcept;
std::string_view LanguageCode(TLanguage language) noexcept;
// A locale name as POSIX ("en_GB.UTF-8", "C") or Qt ("en-US") spells it: English when it names
// English, Polish otherwise (Polish is the program's own language and covers the unknown).
TLanguage LanguageFromLocaleName(std::string_view name) noexcept;

// The two forms of one text.
struct TTextPair {
    std::string_view Pl;
    std::string_view En;
    std::string_view In(TLanguage language) const noexcept {
        return language == TLanguage::English ? En : Pl;
    }
};

// Puts the arguments in place of %1 … %9; "%%" is a percent sign. Word order differs between
// the languages, so messages with values are patterns rather than concatenations.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> args);

// A table of texts indexed by an enum whose last member is Count.
template <class Id>
struct TTextEntry {
    Id Key;
    TTextPair Text;
};

template <class Id, std::size_t N>
class TTextTable {
public:
    constexpr explicit TTextTable(const std::array<TTextEntry<Id>, N>& entries)
        : entries_(entries) {}

    // Every entry sits at its own key's place and both texts are given.
    constexpr bool Complete() const {
        if (N != static_cast<std::size_t>(Id::Count)) return false;
        for (std::size_t i = 0; i < N; ++i) {
            if (static_cast<std::size_t>(entries_[i].Key) != i) return false;
            if (entries_[i].Text.Pl.empty() || entries_[i].Text.En.empty()) return false;
        }
        return true;
    }

    std::string_view operator()(Id id) const noexcept {
        return entries_[static_cast<std::size_t>(id)].Text.In(CurrentLanguage());
    }
    std::string operator()(Id id, std::initializer_list<std::string_view> args) const {
        return FillText((*this)(id), args);
    }
    constexpr std::span<const TTextEntry<Id>> Entries() const { return entries_; }
    std::vector<TTextPair> All() const {
        std::vector<TTextPair> all;
        all.reserve(N);
        for (const auto& e : entries_) all.push_back(e.Text);
        return all;
    }

private:
    std::array<TTextEntry<Id>, N> entries_;
};

// Deduces N from the braced list: `constexpr auto Table = MakeTextTable<MyText>({{...}, ...});`
template <class Id, std::size_t N>
constexpr TTextTable<Id, N> MakeTextTable(const TTextEntry<Id> (&entries)[N]) {
    std::array<TTextEntry<Id>, N> a{};
    for (std::size_t i = 0; i < N; ++i) a[i] = entries[i];
    return TTextTable<Id, N>(a);
}

// A layer's table, by its enum: the layer's header declares the specialization and its .cpp
// defines it over the layer's TTextTable (`return Table.Entries();`).
template <class Id>
std::span<const TTextEntry<Id>> TextEntries();

// The text of `id` in the current language, for any layer's enum.
template <class Id>
requires std::is_enum_v<Id> std::string_view Text(Id id) {
    return TextEntries<Id>()[static_cast<std::size_t>(id)].Text.In(CurrentLanguage());
}
template <class Id>
requires std::is_enum_v<Id> std::string Text(Id id, std::initializer_list<std::string_view> args) {
    return FillText(Text(id), args);
}
// Every pair of one layer's table, for the checks that walk them.
template <class Id>
std::vector<TTextPair> AllTexts() {
    std::vector<TTextPair> all;
    for (const auto& e : TextEntries<Id>()) all.push_back(e.Text);
    return all;
}
