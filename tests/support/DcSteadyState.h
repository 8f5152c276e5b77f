#pragma once
// Whether a circuit has a DC steady state in which every capacitor's voltage is fixed, told from
// its drawing alone (not from the loop equations): no branch holds two capacitors or a capacitor
// and a current source, and the two ends of every branch with a capacitor or a current source are
// joined by branches without either (so that no set of such branches cuts a part of the circuit
// off, and every node potential is fixed).
#include "model/Uklad.h"

bool HasDcSteadyState(const TUklad& u);
