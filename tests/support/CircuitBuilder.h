#pragma once
// Builds circuits in code for tests: points, branches through them, elements on branches, loops.
// Every call returns the 0-based index of what it added.
//
//   CircuitBuilder b;
//   auto n1 = b.Node(0, 0), n2 = b.Node(96, 0), n3 = b.Node(96, 96);
//   auto g = b.Branch({n1, n2});
//   b.Resistor(g, 10, "1");                     // placed on the middle of segment 1, Kat from it
//   b.Source(b.Branch({n2, b.Bend(0, 96), n1}), Cmplx(5, 0), "1", -1);
//   b.Loop({0, 1});
//   TUklad u = b.Take();
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "model/Uklad.h"

// Where an element sits: by default the middle of the given segment (1-based, as in the
// branch) and the Kat of that segment; any field may be given explicitly.
struct ElementPlace {
    int32_t Segment = 1;
    std::optional<int32_t> X, Y;
    std::optional<double> Kat;

    // Brace-initialising only some fields warns (-Wmissing-field-initializers): use these.
    static ElementPlace OnSegment(int32_t segment) {
        ElementPlace p;
        p.Segment = segment;
        return p;
    }
    static ElementPlace At(int32_t x, int32_t y, double kat) {
        ElementPlace p;
        p.X = x;
        p.Y = y;
        p.Kat = kat;
        return p;
    }
};

class CircuitBuilder {
public:
    using Place = ElementPlace;
    // Builds into a circuit of its own (see Take) ...
    CircuitBuilder() : u_(&own_) {}
    // ... or into an existing one, e.g. the editor state's Uklad.
    explicit CircuitBuilder(TUklad& target) : u_(&target) {}
    CircuitBuilder(const CircuitBuilder&) = delete;
    CircuitBuilder& operator=(const CircuitBuilder&) = delete;

    TUklad& Uklad() { return *u_; }
    // Moves the built circuit out (only for a builder that owns its circuit).
    TUklad Take() { return std::move(own_); }

    CircuitBuilder& Pulsacja(Extended w) {
        u_->Pulsacja = w;
        return *this;
    }

    int32_t Node(int32_t x, int32_t y);
    int32_t Bend(int32_t x, int32_t y);
    int32_t Point(int32_t x, int32_t y, bool wezel);

    // A branch through the given point indices, first to last.
    int32_t Branch(std::initializer_list<int32_t> points);
    int32_t Branch(const TWsk& points);

    // An element of any kind on branch `branch` (appended to its Elementy). For resistors,
    // capacitors and inductors only value.re is used.
    int32_t Element(int32_t branch, TElementKind kind, TComplex value,
                    const std::string& nazwa = "", int8_t kierunek = 1, const Place& where = {});
    int32_t Resistor(int32_t branch, Extended r, const std::string& nazwa = "",
                     const Place& where = {}) {
        return Element(branch, TElementKind::Rezystor, {r, 0}, nazwa, 1, where);
    }
    int32_t Capacitor(int32_t branch, Extended c, const std::string& nazwa = "",
                      const Place& where = {}) {
        return Element(branch, TElementKind::Kondensator, {c, 0}, nazwa, 1, where);
    }
    int32_t Inductor(int32_t branch, Extended l, const std::string& nazwa = "",
                     const Place& where = {}) {
        return Element(branch, TElementKind::Cewka, {l, 0}, nazwa, 1, where);
    }
    // Voltage source E (kierunek +1: along the branch direction).
    int32_t Source(int32_t branch, TComplex e, const std::string& nazwa = "", int8_t kierunek = 1,
                   const Place& where = {}) {
        return Element(branch, TElementKind::Zrodlo, e, nazwa, kierunek, where);
    }
    // Current source J.
    int32_t CurrentSource(int32_t branch, TComplex j, const std::string& nazwa = "",
                          int8_t kierunek = 1, const Place& where = {}) {
        return Element(branch, TElementKind::ZrodloPr, j, nazwa, kierunek, where);
    }

    // A loop of the given branch indices, stored as given (the editor stores them ascending).
    int32_t Loop(std::initializer_list<int32_t> branches);
    int32_t Loop(const TWsk& branches);

private:
    TUklad own_;
    TUklad* u_;
};

// Direction of travel from (x0, y0) to (x1, y1) in degrees as the board shows it (y grows
// downwards): right 0, up 90, left 180, down 270; in [0, 360).
double SegmentAngle(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
