/*
 * Appends points, branches, elements and loops to the circuit behind u_, where they refer to one
 * another by index. Points must therefore exist before the branch that runs through them, and a
 * branch before its elements. An element itself goes into the circuit's Elementy, while its branch
 * keeps only the index.
 */
#include "support/CircuitBuilder.h"

#include <cmath>
#include <stdexcept>

double SegmentAngle(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y0) - y1;  // board y grows downwards
    double deg = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
    // Exact values for the grid directions, so that tests can compare Kat with ==.
    if (dy == 0) deg = dx >= 0 ? 0 : 180;
    if (dx == 0 && dy != 0) deg = dy > 0 ? 90 : 270;
    // atan2 gives a negative angle for a downward diagonal: (0, 0) to (96, 96) yields -45,
    // returned as 315.
    if (deg < 0) deg += 360;
    return deg;
}

int32_t CircuitBuilder::Point(int32_t x, int32_t y, bool wezel) {
    u_->Punkty.push_back(TPkt{x, y, static_cast<uint8_t>(wezel ? 1 : 0)});
    return static_cast<int32_t>(u_->Punkty.size()) - 1;
}

int32_t CircuitBuilder::Node(int32_t x, int32_t y) {
    return Point(x, y, true);
}

int32_t CircuitBuilder::Bend(int32_t x, int32_t y) {
    return Point(x, y, false);
}

int32_t CircuitBuilder::Branch(std::initializer_list<int32_t> points) {
    return Branch(TWsk(points));
}

int32_t CircuitBuilder::Branch(const TWsk& points) {
    // Checking the indices before the append means a throw leaves the circuit unchanged.
    for (int32_t p : points)
        if (p < 0 || p >= static_cast<int32_t>(u_->Punkty.size()))
            throw std::out_of_range("CircuitBuilder: no point " + std::to_string(p));
    u_->Galezie.push_back(TGalaz{points, {}});
    return static_cast<int32_t>(u_->Galezie.size()) - 1;
}

int32_t CircuitBuilder::Element(int32_t branch, TElementKind kind, TComplex value,
                                const std::string& nazwa, int8_t kierunek, const Place& where) {
    if (branch < 0 || branch >= static_cast<int32_t>(u_->Galezie.size()))
        throw std::out_of_range("CircuitBuilder: no branch " + std::to_string(branch));
    TGalaz& g = u_->Galezie[branch];
    std::unique_ptr<TElement> e = NewElement(kind);
    e->Nazwa = nazwa;
    e->Kierunek = kierunek;
    const int32_t s = where.Segment;
    // Segment s joins points s - 1 and s of the branch, so n points give segments 1 to n - 1. From
    // (96, 0) to (96, 96) the element lands at (96, 48) with Kat 270.
    if (s >= 1 && s < static_cast<int32_t>(g.Punkty.size())) {
        const TPkt& a = u_->Punkty[g.Punkty[s - 1]];
        const TPkt& b = u_->Punkty[g.Punkty[s]];
        e->X = (a.X + b.X) / 2;
        e->Y = (a.Y + b.Y) / 2;
        e->Kat = SegmentAngle(a.X, a.Y, b.X, b.Y);
    } else if (!where.X || !where.Y || !where.Kat) {
        throw std::out_of_range("CircuitBuilder: branch " + std::to_string(branch) +
                                " has no segment " + std::to_string(s));
    }
    // Given fields override the segment's; with all three given, the segment need not exist.
    if (where.X) e->X = *where.X;
    if (where.Y) e->Y = *where.Y;
    if (where.Kat) e->Kat = *where.Kat;
    SetElementValue(*e, value);
    // The move leaves e empty, so its fields and value are set first.
    u_->Elementy.push_back(std::move(e));
    const int32_t index = static_cast<int32_t>(u_->Elementy.size()) - 1;
    g.Elementy.push_back(index);
    return index;
}

int32_t CircuitBuilder::Loop(std::initializer_list<int32_t> branches) {
    return Loop(TWsk(branches));
}

int32_t CircuitBuilder::Loop(const TWsk& branches) {
    u_->Oczka.push_back(branches);
    return static_cast<int32_t>(u_->Oczka.size()) - 1;
}
