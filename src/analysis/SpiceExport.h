#pragma once
// The circuit as a SPICE netlist that `ngspice -b` runs as it stands. Branch k (from 1) starts
// with a zero-volt source VB<k> at its first point, so that i(VB<k>) is the branch current in
// the program's sense (from the branch's first point to its last). Sources keep their
// direction; in AC they carry magnitude and phase, in DC their real part. Inductors and
// capacitors are themselves in both: the operating point takes a capacitor as an open branch
// and an inductor as a short, as the DC analysis does. The .control block runs `op` (DC) or `ac lin
// 1 f f` with f = omega / 2 pi (AC) and prints every i(VB<k>), then quits. Nothing else becomes a
// line of its own: names keep letters, digits and "_", a title's control characters become "?",
// and numbers are in the C form whatever the locale.
#include <string>

#include "model/Uklad.h"

struct TSpiceOptions {
    bool Ac = false;
    Extended Omega = 0;  // rad/s, AC only
    std::string Title;   // the netlist's first line (UTF-8); the program's name when empty
};

// The title both the window and the command line give a circuit's netlist: "Ampernik: " and
// the file's base name ("Ampernik" without a file), as one line.
std::string SpiceTitle(const std::string& circuitPath);

// Throws ECircuitError (Polish) for a circuit without branches or with a branch or element
// reference the netlist cannot be made of, and for AC without a positive finite omega.
std::string SpiceNetlist(const TUklad& u, const TSpiceOptions& options);

// The name the netlist gives branch b's (0-based) current meter: "VB1" for b = 0.
std::string SpiceBranchMeter(std::size_t b);

// Writes the netlist to `path` atomically (platform/SafeFile.h): a failed write leaves any
// previous file as it was. Throws EInOutError naming the file and the reason.
void SaveSpiceNetlist(const std::string& netlist, const std::string& path);
