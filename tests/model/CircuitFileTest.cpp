#include "model/CircuitFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/Errors.h"
#include "platform/Extended80.h"
#include "support/CircuitBuilder.h"
#include "support/FileSystems.h"

#include <sys/stat.h>

#if defined(__linux__)
#include <sys/resource.h>
#include <csignal>
#endif

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;

// A circuit with every kind of element, a Windows-1250 name, an empty name, a source against
// its branch, an unused bend point, an open branch and a loop naming a deleted branch.
TUklad Everything() {
    CircuitBuilder b;
    b.Pulsacja(314);
    // Points get their indices in order of creation: the four nodes are 0 to 3, the unused bend is
    // 4, and the bends made inside the two later Branch calls are 5 and 6. The damage test relies
    // on the total of 7.
    const int32_t n1 = b.Node(0, 0), n2 = b.Node(192, 0), n3 = b.Node(192, 144);
    const int32_t n4 = b.Node(0, 144);
    b.Bend(96, 288);  // left behind by a deleted branch
    const int32_t g1 = b.Branch({n1, n2});
    const int32_t g2 = b.Branch({n2, n3});
    const int32_t g3 = b.Branch({n3, b.Bend(96, 144), n4});
    const int32_t g4 = b.Branch({n4, n1});
    // The order of these five calls sets the element indices: resistor 0, capacitor 1, inductor 2,
    // voltage source 3, current source 4. Other tests index Elementy by these numbers, and g1 ends
    // up holding two elements, 0 and 4.
    b.Resistor(g1, 10, "1");
    b.Capacitor(g2, 1e-6L, "\xB3\xF3\xBF");  // "łóż"
    b.Inductor(g3, 0.5L, "", ElementPlace::OnSegment(2));
    b.Source(g4, Cmplx(10, -5), "1", -1);
    b.CurrentSource(g1, Cmplx(0.25L, 0), "2");
    b.Branch({n2, b.Bend(288, 0)});  // still under construction
    b.Loop({g1, g2, g3, g4});
    b.Loop({0, 7});  // branch 8 no longer exists
    return b.Take();
}

void ExpectSameCircuit(const TUklad& a, const TUklad& b) {
    EXPECT_EQ(a.Pulsacja, b.Pulsacja);
    EXPECT_EQ(a.Punkty, b.Punkty);
    EXPECT_EQ(a.Galezie, b.Galezie);
    EXPECT_EQ(a.Oczka, b.Oczka);
    // ASSERT rather than EXPECT, because the loop indexes both lists by the size of the first and
    // would run past the end of a shorter second one. Elements are held through pointers, so they
    // are compared field by field.
    ASSERT_EQ(a.Elementy.size(), b.Elementy.size());
    for (size_t i = 0; i < a.Elementy.size(); ++i) {
        const TElement& x = *a.Elementy[i];
        const TElement& y = *b.Elementy[i];
        EXPECT_EQ(x.Kind(), y.Kind()) << i;
        EXPECT_EQ(ElementValue(x), ElementValue(y)) << i;
        EXPECT_EQ(x.X, y.X) << i;
        EXPECT_EQ(x.Y, y.Y) << i;
        EXPECT_EQ(x.Kat, y.Kat) << i;
        EXPECT_EQ(x.Kierunek, y.Kierunek) << i;
        EXPECT_EQ(x.Nazwa, y.Nazwa) << i;
    }
}

// Little-endian pieces for building files by hand.
void I32(Bytes& b, int32_t v) {
    // The cast to unsigned makes the shift work on the plain bit pattern, so -1 becomes FF FF FF
    // FF and 48 becomes 30 00 00 00 whatever the byte order of the host.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void Ext(Bytes& b, Extended v) {
    uint8_t e[10];
    EncodeExtended80(v, e);
    b.insert(b.end(), e, e + 10);
}
void F64(Bytes& b, double d) {
    uint64_t u;
    // Copies the bit pattern instead of converting the number, then emits it lowest byte first as
    // I32 does.
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
// One resistor record with the given Kat, Kierunek and name.
void Resistor(Bytes& b, Extended r, double kat, int8_t kierunek, const std::string& name) {
    // Type code 0 marks a resistor. The fixed part is 1 + 10 + 4 + 4 + 8 + 1 + 1 = 29 bytes,
    // followed by the name without a terminator. The length takes one byte, so the name must not
    // exceed 255 bytes.
    b.push_back(0);
    Ext(b, r);
    I32(b, 24);
    I32(b, 0);
    F64(b, kat);
    b.push_back(static_cast<uint8_t>(kierunek));
    b.push_back(static_cast<uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
}

fs::path TempDir() {
    // The test name in the path keeps tests of one run apart. It comes from current_test_info(),
    // which is null outside a running test, so this may be called only from a test body.
    const fs::path d =
        fs::temp_directory_path() /
        ("ampernik-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name; the tests that count
    // directory entries need an empty start.
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

Bytes ReadAll(const fs::path& p) {
    // Binary mode keeps the bytes unconverted. A file that cannot be opened yields an empty
    // vector, which shows up as a mismatch in the caller's comparison.
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
}  // namespace

TEST(CircuitFile, EmptyDcCircuitIs26ZeroBytes) {
    const Bytes bytes = SaveCircuitToBytes(TUklad{});
    // 10 bytes of Pulsacja and four 4-byte counts (points, elements, branches, loops) make 26, all
    // of them zero.
    EXPECT_EQ(bytes, Bytes(26, 0));
    const TUklad u = LoadCircuitFromBytes(bytes);
    EXPECT_EQ(u.Pulsacja, 0);
    EXPECT_TRUE(u.Punkty.empty());
    EXPECT_TRUE(u.Elementy.empty());
    EXPECT_TRUE(u.Galezie.empty());
    EXPECT_TRUE(u.Oczka.empty());
}

TEST(CircuitFile, LayoutOfEachRecord) {
    CircuitBuilder b;
    b.Pulsacja(314);
    const int32_t n1 = b.Node(0, 0), n2 = b.Node(48, 0);
    const int32_t g = b.Branch({n1, n2});
    b.Resistor(g, 10, "1");
    b.Source(g, Cmplx(2, -1), "ab", -1);
    b.Loop({g});
    const Bytes bytes = SaveCircuitToBytes(b.Uklad());

    // The expected bytes are assembled by hand, so a mistake shared by writer and reader, which a
    // round trip would not notice, still fails here.
    Bytes want;
    Ext(want, 314);
    I32(want, 2);
    for (int x : {0, 48}) {
        I32(want, x);
        I32(want, 0);
        // The node flag takes one byte and is followed by three reserved bytes that are written as
        // zero, giving 12 bytes a point.
        want.insert(want.end(), {1, 0, 0, 0});
    }
    I32(want, 2);
    Resistor(want, 10, 0, 1, "1");
    want.push_back(1);  // voltage source: complex value
    Ext(want, 2);
    Ext(want, -1);
    // Both elements sit at X = 24, Y = 0, halfway along the branch from (0, 0) to (48, 0).
    I32(want, 24);
    I32(want, 0);
    F64(want, 0);
    // 0xFF is Kierunek -1 as a signed byte, then comes the name length 2 and the name itself.
    want.insert(want.end(), {0xFF, 2, 'a', 'b'});
    I32(want, 1);  // one branch
    // A branch is its point count and point indices, then its element count and element indices:
    // here 2 points (0, 1) and 2 elements (0, 1), or 24 bytes.
    I32(want, 2), I32(want, 0), I32(want, 1);
    I32(want, 2), I32(want, 0), I32(want, 1);
    I32(want, 1);  // one loop
    I32(want, 1), I32(want, 0);
    EXPECT_EQ(bytes, want);
    // Sums to 153. A source has a fixed part of 39 bytes instead of 29 because its complex value
    // takes two 10-byte numbers.
    EXPECT_EQ(bytes.size(), 10u + 4 + 24 + 4 + (29 + 1) + (39 + 2) + 4 + 24 + 4 + 8);
}

TEST(CircuitFile, SaveLoadSaveIsByteIdentical) {
    const TUklad original = Everything();
    const Bytes first = SaveCircuitToBytes(original);
    const TUklad loaded = LoadCircuitFromBytes(first);
    ExpectSameCircuit(original, loaded);
    // Comparing the second save with the first also catches differences in parts of the file that
    // ExpectSameCircuit does not look at.
    EXPECT_EQ(SaveCircuitToBytes(loaded), first);
    // Branch 5 is open: its last point is a bend point, and it loads as it stands.
    EXPECT_EQ(loaded.Galezie[4].Punkty.size(), 2u);
    EXPECT_EQ(loaded.Punkty[loaded.Galezie[4].Punkty[1]].Wezel, 0);
}

TEST(CircuitFile, ReaderNormalisesKatAndKierunek) {
    struct Case {
        double kat;
        int8_t kierunek;
        double katLoaded;
        int8_t kierunekLoaded;
    };
    // Kierunek is reduced to its sign, with 0 counting as positive: 5 gives 1 and -7 gives -1. Kat
    // is brought into [0, 360): -450 leaves -90 after whole turns and so becomes 270. For -1e-20,
    // adding 360 rounds to exactly 360 in a double, which lies outside the range, so the result
    // has to be 0.
    const Case cases[] = {
        {-90, 1, 270, 1},
        {-180, -1, 180, -1},
        {90, 0, 90, 1},
        {0, 5, 0, 1},
        {270, -7, 270, -1},
        {-0.5, -128, 359.5, -1},
        // Not written by the program: folded into [0, 360) so that a second read changes nothing.
        {-450, 1, 270, 1},
        {720, 1, 0, 1},
        {400, 1, 40, 1},
        {-1e-20, 1, 0, 1},
    };
    for (const Case& c : cases) {
        Bytes f;
        Ext(f, 0);
        I32(f, 1);  // one point
        I32(f, 0), I32(f, 0), f.insert(f.end(), {1, 0, 0, 0});
        I32(f, 1);
        Resistor(f, 1, c.kat, c.kierunek, "");
        // The branch is needed because an element that belongs to no branch is refused on load.
        I32(f, 1);  // one branch of that point, holding the resistor
        I32(f, 1), I32(f, 0), I32(f, 1), I32(f, 0);
        I32(f, 0);
        const TUklad u = LoadCircuitFromBytes(f);
        ASSERT_EQ(u.Elementy.size(), 1u);
        EXPECT_EQ(u.Elementy[0]->Kat, c.katLoaded) << c.kat;
        // int{} makes a failure print the number; an int8_t would be streamed as a character.
        EXPECT_EQ(u.Elementy[0]->Kierunek, c.kierunekLoaded) << int{c.kierunek};
        EXPECT_EQ(u.Elementy[0]->Nazwa, "");
    }
}

TEST(CircuitFile, ReservedBytesOfPointsAreIgnored) {
    Bytes f;
    Ext(f, 0);
    I32(f, 1);
    I32(f, 48), I32(f, 96);
    // The three bytes after the node flag are nonzero here; the loaded point must equal one built
    // without them.
    f.insert(f.end(), {1, 0xAA, 0xBB, 0xCC});
    I32(f, 0), I32(f, 0), I32(f, 0);
    const TUklad u = LoadCircuitFromBytes(f);
    ASSERT_EQ(u.Punkty.size(), 1u);
    EXPECT_EQ(u.Punkty[0], (TPkt{48, 96, 1}));
}

// Each kind of damage, applied to the bytes of Everything(); the message names what is wrong.
TEST(CircuitFile, RefusesDamagedFiles) {
    const Bytes good = SaveCircuitToBytes(Everything());
    // Offsets into `good`: 10 Pulsacja, 4 + 7*12 points, then the first element (a resistor).
    const size_t points = 10, elements = points + 4 + 7 * 12, firstElement = elements + 4;
    // The fixed part of 29 or 39 bytes plus the name length of each element in Everything(); the
    // inductor has an empty name.
    const size_t resistorSize = 29 + 1, capacitorSize = 29 + 3, inductorSize = 29;
    const size_t sourceSize = 39 + 1, currentSize = 39 + 1;
    // With elements at 98 and firstElement at 102, this is 102 + 30 + 32 + 29 + 40 + 40 = 273.
    const size_t branches =
        firstElement + resistorSize + capacitorSize + inductorSize + sourceSize + currentSize;
    // At 277 stands the point count of branch 1, at +4 and +8 its point indices, at +12 its
    // element count and at +16 its first element index.
    const size_t firstBranch = branches + 4;  // 2 points, 2 elements
    // Counted back from the end, since the loops come last: the loop count, loop 1 with its count
    // and 4 entries, and loop 2 with its count and 2 entries, 36 bytes in all.
    const size_t loops = good.size() - (4 + 4 + 4 * 4 + 4 + 2 * 4);
    // Overwrites four bytes in place, so the offsets of everything behind them stay valid.
    auto put32 = [](Bytes& b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* message;
    };
    // Each case damages one thing only, so that the expected message is the first one reached. In
    // the unnormal case, byte 7 of the 10-byte value holds the top of the mantissa; clearing its
    // high bit removes the explicit integer bit while the exponent stays nonzero, an encoding that
    // is not a valid number.
    const Case cases[] = {
        {"type code", [&](Bytes& b) { b[firstElement] = 5; }, "element 1 ma nieznany kod typu 5"},
        {"negative point count", [&](Bytes& b) { put32(b, points, -1); },
         "ujemna liczba punktów (-1)"},
        {"huge point count", [&](Bytes& b) { put32(b, points, 0x7FFFFFFF); },
         "liczba punktów (2147483647) przekracza to, co mieści reszta pliku"},
        {"negative element count", [&](Bytes& b) { put32(b, elements, -5); },
         "ujemna liczba elementów (-5)"},
        {"huge element count", [&](Bytes& b) { put32(b, elements, 1000000); },
         "liczba elementów (1000000) przekracza"},
        {"huge branch count", [&](Bytes& b) { put32(b, branches, 400000000); },
         "liczba gałęzi (400000000) przekracza"},
        {"huge branch point count", [&](Bytes& b) { put32(b, firstBranch, 1 << 30); },
         "liczba punktów gałęzi 1 (1073741824) przekracza"},
        {"negative point index", [&](Bytes& b) { put32(b, firstBranch + 4, -2); },
         "gałąź 1 zawiera ujemny indeks punktu (-2)"},
        {"point index past the end", [&](Bytes& b) { put32(b, firstBranch + 8, 7); },
         "gałąź 1 wskazuje punkt o indeksie 7, a punktów jest 7"},
        {"element index past the end", [&](Bytes& b) { put32(b, firstBranch + 16, 5); },
         "gałąź 1 wskazuje element o indeksie 5, a elementów jest 5"},
        {"negative element index", [&](Bytes& b) { put32(b, firstBranch + 16, -1); },
         "gałąź 1 zawiera ujemny indeks elementu (-1)"},
        {"branch without points",
         [&](Bytes& b) {
             // point count 0, then the element list right away: drop the two indices
             put32(b, firstBranch, 0);
             b.erase(b.begin() + firstBranch + 4, b.begin() + firstBranch + 12);
         },
         "gałąź 1 nie ma żadnego punktu"},
        {"negative loop count", [&](Bytes& b) { put32(b, loops, -1); }, "ujemna liczba oczek (-1)"},
        {"negative loop entry", [&](Bytes& b) { put32(b, loops + 8, -3); },
         "oczko 1 zawiera ujemny indeks gałęzi (-3)"},
        {"empty loop",
         [&](Bytes& b) {
             put32(b, loops + 4, 0);
             // Removes the four entries (16 bytes) as well, so that the count of loop 2 follows
             // directly and the empty loop is the only thing wrong.
             b.erase(b.begin() + loops + 8, b.begin() + loops + 24);
         },
         "oczko 1 nie zawiera żadnej gałęzi"},
        {"NaN value",
         [&](Bytes& b) {
             const Extended nan = std::nanl("");
             // The value starts one byte after the type code and takes 10 bytes.
             EncodeExtended80(nan, &b[firstElement + 1]);
         },
         "element 1 ma nieprawidłową wartość"},
        {"unnormal value", [&](Bytes& b) { b[firstElement + 1 + 7] &= 0x7F; },
         "element 1 ma nieprawidłową wartość"},
        {"infinite Pulsacja", [&](Bytes& b) { EncodeExtended80(HUGE_VALL, &b[0]); },
         "nieprawidłowa pulsacja"},
        {"NaN Kat",
         [&](Bytes& b) {
             const double nan = std::nan("");
             // Kat lies behind the type code (1), the value (10) and X and Y (8), at offset 19 of
             // the record.
             std::memcpy(&b[firstElement + 1 + 10 + 8], &nan, 8);
         },
         "element 1 ma nieprawidłowy kąt"},
        {"trailing bytes",
         [&](Bytes& b) {
             b.insert(b.end(), {0, 0, 0});
         },
         "za ostatnim oczkiem są jeszcze dane (bajtów: 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that damage does not add up.
        Bytes bad = good;
        c.damage(bad);
        try {
            LoadCircuitFromBytes(bad);
            ADD_FAILURE() << "accepted";
        } catch (const EFileFormatError& e) {
            const std::string msg = e.what();
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the common prefix.
            EXPECT_EQ(msg.rfind("Nieprawidłowy plik układu: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        }
    }
}

// A file cut anywhere is refused, never read past its end; a cut inside a fixed-size field says
// "Plik układu jest niepełny (Read beyond end of file)".
TEST(CircuitFile, RefusesEveryTruncation) {
    const Bytes good = SaveCircuitToBytes(Everything());
    int beyondEnd = 0;
    // Stops one short of the full size, because the whole file is valid. Either of the two
    // exceptions is accepted; another type would escape and fail the test.
    for (size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + n);
        try {
            LoadCircuitFromBytes(cut);
            ADD_FAILURE() << "accepted at " << n;
        } catch (const EInOutError& e) {
            EXPECT_STREQ(e.what(), "Plik układu jest niepełny (Read beyond end of file)");
            ++beyondEnd;
        } catch (const EFileFormatError&) {
            // a count that no longer fits in what is left
        }
    }
    // Makes sure that some cuts really ended inside a field and that not all were caught by the
    // count checks.
    EXPECT_GT(beyondEnd, 0);
    try {
        // Five bytes end in the middle of the 10-byte Pulsacja, the first field.
        LoadCircuitFromBytes(Bytes(5, 0));
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Plik układu jest niepełny (Read beyond end of file)");
    }
}

TEST(CircuitFile, LoopEntriesPastTheBranchesAreKept) {
    const TUklad u = LoadCircuitFromBytes(SaveCircuitToBytes(Everything()));
    ASSERT_EQ(u.Oczka.size(), 2u);
    // Index 7 is kept although there are only 5 branches. Point and element indices past the end
    // are refused instead, as RefusesDamagedFiles shows.
    EXPECT_EQ(u.Oczka[1], (TWsk{0, 7}));
}

TEST(CircuitFile, NamesLongerThan255BytesAreRefusedOnSave) {
    TUklad u = Everything();
    // The length is stored in one byte, so 255 is the longest name that fits; 256 is refused
    // rather than cut, and the message counts index 2 as element 3.
    u.Elementy[2]->Nazwa = std::string(256, 'x');
    try {
        SaveCircuitToBytes(u);
        ADD_FAILURE();
    } catch (const EFileFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("nazwa elementu 3"), std::string::npos);
    }
    u.Elementy[2]->Nazwa = std::string(255, 'x');
    EXPECT_EQ(LoadCircuitFromBytes(SaveCircuitToBytes(u)).Elementy[2]->Nazwa.size(), 255u);
}

TEST(CircuitFile, SaveAndLoadThroughFiles) {
    const fs::path dir = TempDir();
    const fs::path file = dir / "uklad.uel";
    const TUklad u = Everything();
    SaveCircuit(u, file.string());
    EXPECT_EQ(ReadAll(file), SaveCircuitToBytes(u));
    ExpectSameCircuit(LoadCircuit(file.string()), u);
    // Saving again replaces the file and leaves nothing else beside it.
    SaveCircuit(TUklad{}, file.string());
    EXPECT_EQ(fs::file_size(file), 26u);
    // A single entry means that no temporary or backup file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

// What is not a circuit file is refused before it is read, with a message naming the file;
// the caller's circuit and the file stay as they were.
TEST(CircuitFile, LoadRefusesWhatIsNotACircuitFile) {
    const fs::path dir = TempDir();
    // Nobody writes to this pipe, so a loader that simply opened it for reading would block and
    // hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.uel").c_str(), 0600), 0);
    { std::ofstream big(dir / "big.uel", std::ios::binary); }
    fs::resize_file(dir / "big.uel", kMaxCircuitFileSize + 1);  // sparse
    {
        std::ofstream bad(dir / "bad.uel", std::ios::binary);
        // The explicit length is needed because the data starts with zero bytes: 10 for Pulsacja,
        // then a point count of -1.
        bad.write("\0\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF", 14);
    }
    struct Case {
        fs::path path;
        std::string message;
    };
    const Case cases[] = {
        {dir / "missing.uel", "Plik „" + (dir / "missing.uel").string() + "” nie istnieje"},
        {dir / "fifo.uel", "nie jest zwykłym plikiem, lecz to potok (FIFO)"},
        {"/dev/zero", "nie jest zwykłym plikiem, lecz to urządzenie"},
        {dir, "„" + dir.string() + "” jest folderem"},
        {dir / "big.uel",
         "jest za duży: ma " + std::to_string(kMaxCircuitFileSize + 1) + " bajtów"},
        {dir / "bad.uel", "Nieprawidłowy plik układu: ujemna liczba punktów (-1)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        TUklad previous = Everything();
        try {
            // The exception leaves LoadCircuit before the assignment happens, so previous must
            // still hold its 5 elements.
            previous = LoadCircuit(c.path.string());
            ADD_FAILURE() << "accepted";
        } catch (const EAmpernikError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(previous.Elementy.size(), 5u);
    }
    EXPECT_EQ(fs::file_size(dir / "bad.uel"), 14u);
    EXPECT_EQ(fs::file_size(dir / "big.uel"), kMaxCircuitFileSize + 1);
    fs::remove_all(dir);
}

// Circuits that break the model's rules, or exceed the bounds, are refused with the rule or the
// bound in the message.
TEST(CircuitFile, RefusesCircuitsThatBreakTheRulesOrBounds) {
    struct Case {
        const char* what;
        std::function<void(TUklad&)> change;
        std::string message;
    };
    // Adds n branches that contain only point 0 and no elements, the smallest kind that loads.
    auto onePointBranches = [](TUklad& u, size_t n) {
        for (size_t i = 0; i < n; ++i) u.Galezie.push_back(TGalaz{{0}, {}});
    };
    const Case cases[] = {
        {"element in two branches", [](TUklad& u) { u.Galezie[1].Elementy.push_back(0); },
         "element 1 należy do dwóch gałęzi: 1 i 2"},
        {"element twice in one branch", [](TUklad& u) { u.Galezie[0].Elementy.push_back(0); },
         "element 1 występuje w gałęzi 1 dwa razy"},
        {"element on no branch", [](TUklad& u) { u.Galezie[1].Elementy.clear(); },
         "element 2 nie należy do żadnej gałęzi"},
        {"points", [](TUklad& u) { u.Punkty.resize(kMaxFilePoints + 1); },
         "liczba punktów (10001) przekracza granicę 10000"},
        {"elements",
         [](TUklad& u) {
             // Fills up to 5001 elements and puts each new one on branch 1; otherwise the rule
             // that an element must belong to a branch would be broken too.
             for (size_t i = u.Elementy.size(); i <= kMaxFileElements; ++i) {
                 u.Elementy.push_back(NewElement(TElementKind::Rezystor));
                 u.Galezie[0].Elementy.push_back(static_cast<int32_t>(i));
             }
         },
         "liczba elementów (5001) przekracza granicę 5000"},
        {"branches",
         [&](TUklad& u) { onePointBranches(u, kMaxFileBranches + 1 - u.Galezie.size()); },
         "liczba gałęzi (2001) przekracza granicę 2000"},
        {"points of a branch", [](TUklad& u) { u.Galezie[0].Punkty.resize(kMaxBranchPoints + 1); },
         "liczba punktów gałęzi 1 (1001) przekracza granicę 1000"},
        {"points of all branches",
         [](TUklad& u) {
             // 21 branches of 1000 points each stay within the limit per branch, but their 21000
             // points exceed the common limit of 20000. The case with 11 loops of 2000 entries
             // works the same way.
             for (size_t i = 0; i < 21; ++i)
                 u.Galezie.push_back(TGalaz{TWsk(kMaxBranchPoints), {}});
         },
         "gałęzie mają razem więcej punktów niż granica 20000"},
        {"loops", [](TUklad& u) { u.Oczka.resize(kMaxFileLoops + 1, TWsk{0}); },
         "liczba oczek (501) przekracza granicę 500"},
        {"branches of a loop", [](TUklad& u) { u.Oczka[0].resize(kMaxFileBranches + 1); },
         "liczba gałęzi oczka 1 (2001) przekracza granicę 2000"},
        {"branches of all loops", [](TUklad& u) { u.Oczka.assign(11, TWsk(2000)); },
         "oczka wymieniają razem więcej gałęzi niż granica 20000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TUklad u = Everything();
        c.change(u);
        // Outside the try block on purpose: SaveCircuitToBytes writes these circuits without
        // complaint, and it is the load that refuses them.
        const Bytes bytes = SaveCircuitToBytes(u);
        try {
            LoadCircuitFromBytes(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const EFileFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // At the bounds themselves a circuit loads.
    TUklad u = Everything();
    // 10000 points, 500 loops and 2000 branches (the original 5 plus 1995) are allowed, so the
    // limits are inclusive.
    u.Punkty.resize(kMaxFilePoints);
    u.Oczka.resize(kMaxFileLoops, TWsk{0});
    onePointBranches(u, kMaxFileBranches - u.Galezie.size());
    EXPECT_EQ(LoadCircuitFromBytes(SaveCircuitToBytes(u)).Oczka.size(), kMaxFileLoops);
}

TEST(CircuitFile, SaveErrorsSayWhy) {
    const fs::path dir = TempDir();
    const TUklad previous = Everything();
    try {
        SaveCircuit(previous, (dir / "no" / "such.uel").string());
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Folder „" + (dir / "no").string() + "” nie istnieje: nie zapisano pliku „" +
                      (dir / "no" / "such.uel").string() + "” (File not found).");
    }
    // A circuit that would not load again is not saved: the previous file stays.
    SaveCircuit(previous, (dir / "kept.uel").string());
    TUklad tooMany = Everything();
    tooMany.Oczka.resize(kMaxFileLoops + 1, TWsk{0});
    try {
        // Unlike SaveCircuitToBytes, SaveCircuit applies the loader's limits before it replaces
        // the file.
        SaveCircuit(tooMany, (dir / "kept.uel").string());
        ADD_FAILURE();
    } catch (const EFileFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("liczba oczek (501) przekracza granicę 500"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(ReadAll(dir / "kept.uel"), SaveCircuitToBytes(previous));
    // Leaves the directory empty, so that the later count of 1 stands for taken.uel alone.
    fs::remove(dir / "kept.uel");
    // The target is a directory: refused, and nothing is left beside it.
    fs::create_directory(dir / "taken.uel");
    EXPECT_THROW(SaveCircuit(previous, (dir / "taken.uel").string()), EInOutError);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

// A full disk: the save fails with the reason, the previous file is byte for byte as it was and
// nothing else is left.
TEST(CircuitFile, SaveOntoAFullFileSystem) {
    testfs::SmallTmpfs tmp(64 * 1024);
    // Skips with the reason when the small file system could not be mounted.
    if (!tmp.Mounted()) GTEST_SKIP() << tmp.Why();
    const fs::path file = tmp.Dir() / "uklad.uel";
    SaveCircuit(Everything(), file.string());
    const Bytes before = ReadAll(file);
    tmp.Fill();
    TUklad bigger = Everything();
    // Names of 255 bytes make the new file larger than the one already stored, about 1.7 KB
    // against 417 bytes.
    for (auto& e : bigger.Elementy) e->Nazwa = std::string(255, 'n');
    try {
        SaveCircuit(bigger, file.string());
        ADD_FAILURE() << "saved";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("Brak miejsca na dysku"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(ReadAll(file), before);
    // The filled mount holds one entry besides the circuit, so a leftover of the failed save would
    // make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Dir()), fs::directory_iterator()), 2);
}

#if defined(__linux__)
// A save that fails half-way (here: the file size limit, as a full disk would) leaves the
// previous file as it was.
TEST(CircuitFile, FailedSaveKeepsThePreviousFile) {
    const fs::path dir = TempDir();
    const fs::path file = dir / "uklad.uel";
    SaveCircuit(TUklad{}, file.string());
    const Bytes before = ReadAll(file);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write goes over the limit; ignored, it lets the
    // write fail with an error that SaveCircuit can report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 100 bytes is less than the 417 that Everything() takes. Only the soft limit is lowered,
    // because an unprivileged process can raise it again but not a lowered hard limit.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is only recorded here and checked after the limit and the signal handler are
    // restored, so that the checks and later tests run under normal conditions.
    bool threw = false;
    std::string message;
    try {
        SaveCircuit(Everything(), file.string());
    } catch (const EInOutError& e) {
        threw = true;
        message = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_NE(message.find("Brak miejsca na dysku: nie zapisano pliku"), std::string::npos)
        << message;
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}
#endif
