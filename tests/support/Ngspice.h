#pragma once
// Runs ngspice on circuits given as node-to-node branches with element chains, for checking
// the loop analyses against nodal analysis. A missing ngspice is a test failure.
#include <string>
#include <vector>

#include "model/Uklad.h"

namespace ngspice {

struct El {
    TElementKind kind;
    TComplex value;
    int8_t d = 1;
};
struct Br {
    int from, to;
    std::vector<El> els;
};
struct Net {
    const char* name;
    int nodes;
    std::vector<Br> branches;
    Extended omega;
};

inline El R(Extended v) {
    return {TElementKind::Rezystor, {v, 0}};
}
inline El L(Extended v) {
    return {TElementKind::Cewka, {v, 0}};
}
inline El C(Extended v) {
    return {TElementKind::Kondensator, {v, 0}};
}
inline El E(TComplex v, int8_t d) {
    return {TElementKind::Zrodlo, v, d};
}
inline El J(TComplex v, int8_t d) {
    return {TElementKind::ZrodloPr, v, d};
}

struct Reference {
    std::vector<TComplex> current, voltage, source;
};

// ngspice's branch currents, branch voltages (across the passive elements) and current-source
// voltages (the end the source drives towards minus the other) for the circuit.
Reference FromNgspice(const Net& net, bool ac);

// The current sources' Napiecie in element order.
std::vector<TComplex> ProgramSources(const TUklad& u);

// Expects ours to match ngspice to a relative 1e-8 (values that are 0 in theory against the
// circuit's scale).
void Compare(const char* what, const std::vector<TComplex>& ours,
             const std::vector<TComplex>& spice);

}  // namespace ngspice
