// The value parser on arbitrary text: it either reads a complex number or refuses the text
// with a conversion error; anything else (another exception, a crash, UB) is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/ElementValues.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the decimal separator, so both locales are explored.
    if (size == 0) return 0;
    const TNumberFormat fmt{data[0] & 1 ? ',' : '.'};
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const TComplex v = ParseValue(text, fmt);
        // A number that was read is finite, and the formatter copes with it.
        if (!std::isfinite(v.re) || !std::isfinite(v.im)) std::abort();
        (void)FormatValue(v.re, fmt);
        (void)FormatValue(v.im, fmt);
    } catch (const EConvertError&) {
    }
    for (size_t i = 0; i < text.size(); ++i) (void)FilterValueKey(text[i], (i & 1) != 0, fmt);
    return 0;
}
