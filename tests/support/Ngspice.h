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

// The circuit on the board (node i on grid point (i mod 8, i div 8), elements named "x") with
// the fundamental loops of a breadth-first spanning tree from node 0, each listed in ascending
// branch order as the editor stores them: a complete independent set.
TUklad Build(const Net& net);

struct Reference {
    std::vector<TComplex> current, voltage, source;
    // Every capacitor's drop in its branch's direction, in element (= branch and chain) order.
    std::vector<TComplex> capacitor;
    // Every element's drop in its branch's direction (elements in branch order, each branch's
    // in chain order), and the potential of every node (node 0 is ngspice's ground).
    std::vector<TComplex> element, node;
};

// ngspice's branch currents, branch voltages (across the passive elements) and current-source
// voltages (the end the source drives towards minus the other) for the circuit.
Reference FromNgspice(const Net& net, bool ac);

// Expects ours to match ngspice to a relative 1e-8 (values that are 0 in theory against the
// circuit's scale).
void Compare(const char* what, const std::vector<TComplex>& ours,
             const std::vector<TComplex>& spice);

}  // namespace ngspice
