/*
 * Builds a circuit with CircuitBuilder and compares the names and value texts of its elements, and
 * the text of a loop, with expected strings.
 */
#include "model/ElementTexts.h"

#include <gtest/gtest.h>

#include "platform/Numbers.h"
#include "support/CircuitBuilder.h"

TEST(ElementTexts, ListTextsOfEachClass) {
    CircuitBuilder b;
    const int32_t g = b.Branch({b.Node(0, 0), b.Node(48, 0)});
    b.Resistor(g, 10, "1");
    b.Resistor(g, 4.7L, "");
    b.Capacitor(g, 0.0022L, "\xB3");  // "ł"
    b.Capacitor(g, 100e-6L, "2");
    b.Inductor(g, 2, "L1");
    b.Source(g, Cmplx(10, 0), "1");
    b.Source(g, Cmplx(0, -1), "2");
    b.CurrentSource(g, Cmplx(5, -0.5L), "3");
    b.CurrentSource(g, Cmplx(0, 0), "");
    const TUklad& u = b.Uklad();
    // Rows follow the order in which the elements were added, since the loop below pairs them by
    // index. A value is scaled to a prefix with three decimals (0.0022 gives 2.200m), but zero is
    // a bare 0 and -1j is just -j.
    struct Want {
        const char* opis;
        const char* point;
        const char* comma;
    };
    const Want want[] = {
        {"R[1]", "R = 10.000", "R = 10,000"},
        {"R[]", "R = 4.700", "R = 4,700"},
        {"C[\xB3]", "C = 2.200m", "C = 2,200m"},
        {"C[2]", "C = 100.000\xB5", "C = 100,000\xB5"},
        {"L[L1]", "L = 2.000", "L = 2,000"},
        {"E[1]", "U = 10.000", "U = 10,000"},
        {"E[2]", "U = -j", "U = -j"},
        {"J[3]", "I = 5.000-0.500j", "I = 5,000-0,500j"},
        {"J[]", "I = 0", "I = 0"},
    };
    for (size_t i = 0; i < u.Elementy.size(); ++i) {
        EXPECT_EQ(ElementDescription(*u.Elementy[i]), want[i].opis);
        EXPECT_EQ(ElementValueText(*u.Elementy[i], TNumberFormat{'.'}), want[i].point);
        EXPECT_EQ(ElementValueText(*u.Elementy[i], TNumberFormat{','}), want[i].comma);
    }
}

TEST(ElementTexts, LoopText) {
    // Branch indices count from 0 and are shown from 1, so 0, 1, 4 reads 1,2,5.
    EXPECT_EQ(LoopText({0, 1, 4}), "1,2,5");
    EXPECT_EQ(LoopText({9}), "10");
    EXPECT_EQ(LoopText({}), "");
}
