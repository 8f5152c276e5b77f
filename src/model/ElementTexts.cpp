#include "model/ElementTexts.h"

#include "platform/Numbers.h"

std::string ElementDescription(const TElement& e) {
    return std::string(ElementLetter(e.Kind())) + "[" + e.Nazwa + "]";
}

// Values with a prefix letter, so that 100 µF does not read 0.000; the list adds the unit.
std::string ElementValueText(const TElement& e, const TNumberFormat& fmt) {
    switch (e.Kind()) {
        case TElementKind::Rezystor:
            return "R = " + FormatWithPrefix(static_cast<const TRezystor&>(e).Wartosc, fmt,
                                             TPrefixForm::Plain);
        case TElementKind::Kondensator:
            return "C = " + FormatWithPrefix(static_cast<const TKondensator&>(e).Wartosc, fmt,
                                             TPrefixForm::Plain);
        case TElementKind::Cewka:
            return "L = " +
                   FormatWithPrefix(static_cast<const TCewka&>(e).Wartosc, fmt, TPrefixForm::Plain);
        case TElementKind::Zrodlo:
            return "U = " + ComplexToStr(static_cast<const TZrodlo&>(e).Wartosc, 3, fmt);
        case TElementKind::ZrodloPr:
            return "I = " + ComplexToStr(static_cast<const TZrodloPr&>(e).Wartosc, 3, fmt);
    }
    return {};
}

std::string LoopText(const TWsk& loop) {
    std::string s;
    for (size_t i = 0; i < loop.size(); ++i) {
        if (i > 0) s += ",";
        s += std::to_string(static_cast<long long>(loop[i]) + 1);
    }
    return s;
}
