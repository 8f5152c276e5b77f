#pragma once
// The circuit file (".uel"): little-endian binary, no header. Pulsacja (10-byte Extended), the
// points, the elements with values, positions and names, the branches and the loops; never the
// results.
//
// Reading builds a new circuit and checks every count and index against the bytes that remain
// and the arrays they refer to; only a fully valid file gives a circuit, so a refused file never
// touches the caller's one. Refusals throw EInOutError::ReadBeyondEnd() for a file that
// ends early, EFileFormatError (a Polish message naming the faulty record) for contents that
// cannot form a circuit, and EInOutError with the system's text when the file cannot be read.
//
// What the reader changes while reading: a negative Kat gets 360 added (angles still outside
// [0, 360) after that are folded into it); non-finite numbers are refused; Kierunek keeps only its
// sign (0 and positive values become +1, negative ones -1); the three reserved bytes of a point
// are not looked at. Loop entries that name a branch past the end of the branch array are kept
// as they stand (the editor keeps such entries after a branch deletion; the analyses refuse
// them). The result arrays of the new circuit are empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Uklad.h"

// Writes the circuit to `path` through a temporary file beside it that is renamed over the
// target, so a failed save leaves any previous file as it was. Throws EInOutError with the
// system's text on failure, EFileFormatError for a name longer than 255 bytes (before anything
// is written).
void SaveCircuit(const TUklad& uklad, const std::string& path);

// Reads the circuit file at `path` into a new circuit.
TUklad LoadCircuit(const std::string& path);

// The same two without files.
std::vector<uint8_t> SaveCircuitToBytes(const TUklad& uklad);
TUklad LoadCircuitFromBytes(const uint8_t* data, size_t size);
inline TUklad LoadCircuitFromBytes(const std::vector<uint8_t>& bytes) {
    return LoadCircuitFromBytes(bytes.data(), bytes.size());
}
