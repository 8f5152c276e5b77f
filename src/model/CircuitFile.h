#pragma once
// The circuit file (".uel"): little-endian binary, no header. Pulsacja (10-byte Extended), the
// points, the elements with values, positions and names, the branches and the loops; never the
// results.
//
// Reading builds a new circuit and checks every count and index against the bytes that remain
// and the arrays they refer to; only a fully valid file gives a circuit, so a refused file never
// touches the caller's one. Refusals throw EInOutError::ReadBeyondEnd() for a file that
// ends early, EFileFormatError (a Polish message naming the faulty record) for contents that
// cannot form a circuit, and EInOutError with a Polish message naming the file when it cannot be
// read.
//
// What the reader changes while reading: a negative Kat gets 360 added (angles still outside
// [0, 360) after that are folded into it); non-finite numbers are refused; Kierunek keeps only its
// sign (0 and positive values become +1, negative ones -1); the three reserved bytes of a point
// are not looked at. Loop entries that name a branch past the end of the branch array are kept
// as they stand (the editor keeps such entries after a branch deletion; the analyses refuse
// them).
//
// Every element must lie on exactly one branch, once. The counts are bounded: the board has 88
// grid points, so a drawing holds at most 88 nodes and, in practice, a few hundred points,
// branches and elements; the bounds below are many times that, yet keep loading, drawing and
// the report within a fraction of a second and the solver (dense, cubic in the loops) within
// about a second. A file beyond a bound is refused with the bound in the message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Uklad.h"

inline constexpr size_t kMaxFilePoints = 10000;
inline constexpr size_t kMaxFileElements = 5000;
inline constexpr size_t kMaxFileBranches = 2000;
inline constexpr size_t kMaxBranchPoints = 1000;      // points of one branch
inline constexpr size_t kMaxAllBranchPoints = 20000;  // points of all branches together
inline constexpr size_t kMaxFileLoops = 500;
inline constexpr size_t kMaxAllLoopEntries = 20000;  // branch entries of all loops together
// The largest file those bounds allow is about 1.8 MB (elements with 255-byte names make most
// of it); anything larger is refused before it is read.
inline constexpr size_t kMaxCircuitFileSize = size_t{2} << 20;
static_assert(14 + 12 * kMaxFilePoints + 4 + (39 + 255) * kMaxFileElements + 4 +
                  8 * kMaxFileBranches + 4 * kMaxAllBranchPoints + 4 * kMaxFileElements + 4 +
                  4 * kMaxFileLoops + 4 * kMaxAllLoopEntries <=
              kMaxCircuitFileSize);

// Writes the circuit to `path` through a temporary file beside it that is renamed over the
// target, so a failed save leaves any previous file as it was. Throws EInOutError with the
// system's text on failure, EFileFormatError for a name longer than 255 bytes (before anything
// is written) and for a circuit the reader would refuse (beyond its bounds). See
// platform/SafeFile.h for what is kept of an existing file.
void SaveCircuit(const TUklad& uklad, const std::string& path);

// Reads the circuit file at `path` into a new circuit. Anything but a regular file of at most
// kMaxCircuitFileSize bytes is refused before reading.
TUklad LoadCircuit(const std::string& path);

// The same two without files.
std::vector<uint8_t> SaveCircuitToBytes(const TUklad& uklad);
TUklad LoadCircuitFromBytes(const uint8_t* data, size_t size);
inline TUklad LoadCircuitFromBytes(const std::vector<uint8_t>& bytes) {
    return LoadCircuitFromBytes(bytes.data(), bytes.size());
}
