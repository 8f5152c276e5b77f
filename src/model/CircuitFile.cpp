#include "model/CircuitFile.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "model/ModelTexts.h"
#include "platform/Errors.h"
#include "platform/Extended80.h"
#include "platform/SafeFile.h"

namespace {
constexpr size_t kPointRecord = 12;
constexpr size_t kMinElementRecord = 29;  // a resistor with an empty name
constexpr size_t kMinBranchRecord = 8;    // two counts
constexpr size_t kMinLoopRecord = 4;      // one count

[[noreturn]] void Bad(const std::string& what) {
    throw EFileFormatError(Text(TModelText::InvalidFile, {what}));
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), size_(size) {}

    size_t Left() const { return size_ - pos_; }

    const uint8_t* Take(size_t n) {
        if (Left() < n) throw EInOutError::ReadBeyondEnd();
        const uint8_t* at = p_ + pos_;
        pos_ += n;
        return at;
    }
    uint8_t U8() { return *Take(1); }
    int32_t I32() {
        const uint8_t* b = Take(4);
        const uint32_t u =
            b[0] | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
        return static_cast<int32_t>(u);
    }
    double F64() {
        const uint8_t* b = Take(8);
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i) u |= uint64_t{b[i]} << (8 * i);
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    // The texts of a refusal are built by `what()` only when one happens: reading stays free
    // of string work.

    // A finite Extended; `what()` is the refusal.
    template <class What>
    Extended Ext(const What& what) {
        const uint8_t* b = Take(10);
        if (!ValidExtended80(b)) Bad(what());
        const Extended v = DecodeExtended80(b);
        if (!std::isfinite(v)) Bad(what());
        return v;
    }
    // A count of records of at least `minRecord` bytes each, checked against the bytes left
    // before anything is allocated for them; `what()` names the counted things.
    template <class What>
    size_t Count(const What& what, size_t minRecord, size_t max) {
        const int32_t n = I32();
        if (n < 0) Bad(Text(TModelText::NegativeCount, {what(), std::to_string(n)}));
        if (static_cast<uint64_t>(n) * minRecord > Left())
            Bad(Text(TModelText::CountBeyondFile,
                     {what(), std::to_string(n), std::to_string(Left())}));
        if (static_cast<size_t>(n) > max)
            Bad(Text(TModelText::CountBeyondLimit,
                     {what(), std::to_string(n), std::to_string(max)}));
        return static_cast<size_t>(n);
    }

private:
    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
};

class Writer {
public:
    std::vector<uint8_t> Bytes;

    void U8(uint8_t b) { Bytes.push_back(b); }
    void I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(u >> (8 * i)));
    }
    void F64(double d) {
        uint64_t u;
        std::memcpy(&u, &d, sizeof u);
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(u >> (8 * i)));
    }
    void Ext(Extended v) {
        uint8_t b[10];
        EncodeExtended80(v, b);
        Bytes.insert(Bytes.end(), b, b + 10);
    }
    void Complex(const TComplex& z) {
        Ext(z.re);
        Ext(z.im);
    }
    void Count(size_t n) { I32(static_cast<int32_t>(n)); }
    void List(const TWsk& w) {
        Count(w.size());
        for (int32_t i : w) I32(i);
    }
};

std::string Num(size_t index) {
    return std::to_string(index + 1);
}

// A fixed text as a `what()` for the reader.
auto Fixed(TModelText id) {
    return [id] { return std::string(Text(id)); };
}

// The messages of one kind of index list: of points or of elements.
struct TIndexTexts {
    TModelText counted;   // "punktów gałęzi %1"
    TModelText negative;  // "gałąź %1 zawiera ujemny indeks punktu (%2)"
    TModelText beyond;    // "gałąź %1 wskazuje punkt o indeksie %2, a punktów jest %3"
};
constexpr TIndexTexts kPoint{TModelText::BranchPoints, TModelText::BranchNegativePoint,
                             TModelText::BranchPointOutOfRange};
constexpr TIndexTexts kElement{TModelText::BranchElements, TModelText::BranchNegativeElement,
                               TModelText::BranchElementOutOfRange};

// Reads one index list of branch `branch` whose entries must lie in [0, limit).
TWsk ReadIndices(Reader& r, size_t branch, const TIndexTexts& texts, size_t limit, size_t max) {
    const size_t n = r.Count([&] { return Text(texts.counted, {Num(branch)}); }, 4, max);
    TWsk w(n);
    for (size_t i = 0; i < n; ++i) {
        const int32_t v = r.I32();
        if (v < 0) Bad(Text(texts.negative, {Num(branch), std::to_string(v)}));
        if (static_cast<size_t>(v) >= limit)
            Bad(Text(texts.beyond, {Num(branch), std::to_string(v), std::to_string(limit)}));
        w[i] = v;
    }
    return w;
}

std::unique_ptr<TElement> ReadElement(Reader& r, size_t index) {
    const uint8_t code = r.U8();
    if (code > static_cast<uint8_t>(TElementKind::Cewka))
        Bad(Text(TModelText::ElementUnknownType, {Num(index), std::to_string(code)}));
    std::unique_ptr<TElement> e = NewElement(static_cast<TElementKind>(code));
    auto badValue = [&] { return Text(TModelText::ElementInvalidValue, {Num(index)}); };
    switch (e->Kind()) {
        case TElementKind::Rezystor:
            static_cast<TRezystor&>(*e).Wartosc = r.Ext(badValue);
            break;
        case TElementKind::Kondensator:
            static_cast<TKondensator&>(*e).Wartosc = r.Ext(badValue);
            break;
        case TElementKind::Cewka:
            static_cast<TCewka&>(*e).Wartosc = r.Ext(badValue);
            break;
        case TElementKind::Zrodlo: {
            auto& z = static_cast<TZrodlo&>(*e);
            z.Wartosc.re = r.Ext(badValue);
            z.Wartosc.im = r.Ext(badValue);
            break;
        }
        case TElementKind::ZrodloPr: {
            auto& j = static_cast<TZrodloPr&>(*e);
            j.Wartosc.re = r.Ext(badValue);
            j.Wartosc.im = r.Ext(badValue);
            break;
        }
    }
    e->X = r.I32();
    e->Y = r.I32();
    double kat = r.F64();
    if (!std::isfinite(kat)) Bad(Text(TModelText::ElementInvalidAngle, {Num(index)}));
    // The program writes 0 <= Kat < 360, and older files hold negative angles down to -360.
    // Anything else is folded into the same range, so that reading is idempotent.
    if (kat < 0) kat += 360;
    if (kat < 0 || kat >= 360) {
        kat = std::fmod(kat, 360.0);
        if (kat < 0) kat += 360;
        if (kat >= 360) kat = 0;  // -tiny + 360 rounds to 360
    }
    e->Kat = kat;
    // Only the sign counts: the program writes +1 or -1, and older files may hold 0 for +1.
    const auto kierunek = static_cast<int8_t>(r.U8());
    e->Kierunek = kierunek < 0 ? -1 : 1;
    const uint8_t n = r.U8();
    const uint8_t* name = r.Take(n);
    e->Nazwa.assign(reinterpret_cast<const char*>(name), n);
    return e;
}
}  // namespace

std::vector<uint8_t> SaveCircuitToBytes(const TUklad& u) {
    for (size_t i = 0; i < u.Elementy.size(); ++i)
        if (u.Elementy[i]->Nazwa.size() > 255) Bad(Text(TModelText::NameTooLong, {Num(i)}));
    Writer w;
    // Enough for most circuits in one allocation (names and long lists may grow it).
    w.Bytes.reserve(26 + 12 * u.Punkty.size() + 48 * u.Elementy.size() + 24 * u.Galezie.size() +
                    20 * u.Oczka.size());
    w.Ext(u.Pulsacja);
    w.Count(u.Punkty.size());
    for (const TPkt& p : u.Punkty) {
        w.I32(p.X);
        w.I32(p.Y);
        w.U8(p.Wezel);
        w.U8(0);
        w.U8(0);
        w.U8(0);
    }
    w.Count(u.Elementy.size());
    for (const auto& ep : u.Elementy) {
        const TElement& e = *ep;
        w.U8(static_cast<uint8_t>(e.Kind()));
        switch (e.Kind()) {
            case TElementKind::Rezystor:
                w.Ext(static_cast<const TRezystor&>(e).Wartosc);
                break;
            case TElementKind::Kondensator:
                w.Ext(static_cast<const TKondensator&>(e).Wartosc);
                break;
            case TElementKind::Cewka:
                w.Ext(static_cast<const TCewka&>(e).Wartosc);
                break;
            case TElementKind::Zrodlo:
                w.Complex(static_cast<const TZrodlo&>(e).Wartosc);
                break;
            case TElementKind::ZrodloPr:
                w.Complex(static_cast<const TZrodloPr&>(e).Wartosc);
                break;
        }
        w.I32(e.X);
        w.I32(e.Y);
        w.F64(e.Kat);
        w.U8(static_cast<uint8_t>(e.Kierunek));
        w.U8(static_cast<uint8_t>(e.Nazwa.size()));
        w.Bytes.insert(w.Bytes.end(), e.Nazwa.begin(), e.Nazwa.end());
    }
    w.Count(u.Galezie.size());
    for (const TGalaz& g : u.Galezie) {
        w.List(g.Punkty);
        w.List(g.Elementy);
    }
    w.Count(u.Oczka.size());
    for (const TWsk& o : u.Oczka) w.List(o);
    return std::move(w.Bytes);
}

TUklad LoadCircuitFromBytes(const uint8_t* data, size_t size) {
    Reader r(data, size);
    TUklad u;
    u.Pulsacja = r.Ext(Fixed(TModelText::InvalidPulsacja));

    u.Punkty.resize(r.Count(Fixed(TModelText::CountedPoints), kPointRecord, kMaxFilePoints));
    for (TPkt& p : u.Punkty) {
        p.X = r.I32();
        p.Y = r.I32();
        p.Wezel = r.U8();
        r.Take(3);  // reserved
    }

    const size_t m =
        r.Count(Fixed(TModelText::CountedElements), kMinElementRecord, kMaxFileElements);
    u.Elementy.reserve(m);
    for (size_t i = 0; i < m; ++i) u.Elementy.push_back(ReadElement(r, i));

    const size_t b =
        r.Count(Fixed(TModelText::CountedBranches), kMinBranchRecord, kMaxFileBranches);
    u.Galezie.resize(b);
    // The branch that holds each element, so that every element lies on exactly one branch, once.
    std::vector<int32_t> branchOf(m, -1);
    size_t branchPoints = 0;
    for (size_t i = 0; i < b; ++i) {
        TGalaz& g = u.Galezie[i];
        g.Punkty = ReadIndices(r, i, kPoint, u.Punkty.size(), kMaxBranchPoints);
        // A branch under construction may have a single point, but never none.
        if (g.Punkty.empty()) Bad(Text(TModelText::BranchWithoutPoints, {Num(i)}));
        branchPoints += g.Punkty.size();
        if (branchPoints > kMaxAllBranchPoints)
            Bad(Text(TModelText::BranchPointsBeyondLimit, {std::to_string(kMaxAllBranchPoints)}));
        g.Elementy = ReadIndices(r, i, kElement, u.Elementy.size(), kMaxFileElements);
        for (const int32_t e : g.Elementy) {
            if (branchOf[e] == static_cast<int32_t>(i))
                Bad(Text(TModelText::ElementTwiceInBranch, {Num(e), Num(i)}));
            if (branchOf[e] >= 0)
                Bad(Text(TModelText::ElementInTwoBranches, {Num(e), Num(branchOf[e]), Num(i)}));
            branchOf[e] = static_cast<int32_t>(i);
        }
    }
    for (size_t e = 0; e < m; ++e)
        if (branchOf[e] < 0) Bad(Text(TModelText::ElementInNoBranch, {Num(e)}));

    const size_t k = r.Count(Fixed(TModelText::CountedLoops), kMinLoopRecord, kMaxFileLoops);
    u.Oczka.resize(k);
    size_t loopEntries = 0;
    for (size_t i = 0; i < k; ++i) {
        TWsk& o = u.Oczka[i];
        const size_t c =
            r.Count([i] { return Text(TModelText::LoopBranches, {Num(i)}); }, 4, kMaxFileBranches);
        if (c == 0) Bad(Text(TModelText::LoopWithoutBranches, {Num(i)}));
        loopEntries += c;
        if (loopEntries > kMaxAllLoopEntries)
            Bad(Text(TModelText::LoopEntriesBeyondLimit, {std::to_string(kMaxAllLoopEntries)}));
        o.resize(c);
        // Entries past the branch array are kept: the editor leaves them after deleting a
        // branch, and the analyses refuse them.
        for (int32_t& v : o) {
            v = r.I32();
            if (v < 0) Bad(Text(TModelText::LoopNegativeBranch, {Num(i), std::to_string(v)}));
        }
    }
    if (r.Left() != 0) Bad(Text(TModelText::DataAfterLastLoop, {std::to_string(r.Left())}));
    return u;
}

TUklad LoadCircuit(const std::string& path) {
    return LoadCircuitFromBytes(ReadRegularFile(path, kMaxCircuitFileSize));
}

void SaveCircuit(const TUklad& uklad, const std::string& path) {
    const std::vector<uint8_t> bytes = SaveCircuitToBytes(uklad);
    // Only a file that loads again is written: a circuit beyond the reader's bounds is refused
    // here, before the previous file is touched, instead of when it is opened next time.
    try {
        (void)LoadCircuitFromBytes(bytes);
    } catch (const EAmpernikError& e) {
        throw EFileFormatError(Text(TModelText::NotSavedUnloadable, {e.what()}));
    }
    AtomicWriteFile(path, bytes);
}
