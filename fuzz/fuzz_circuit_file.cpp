// Circuit file reader: any bytes are either refused with one of our errors or give a circuit
// that saves to a file of the same size and survives a further save/load unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/CircuitFile.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TUklad u;
    try {
        u = LoadCircuitFromBytes(data, size);
    } catch (const EInOutError&) {
        return 0;
    } catch (const EFileFormatError&) {
        return 0;
    }
    const std::vector<uint8_t> once = SaveCircuitToBytes(u);
    // The reader only normalises fields in place (Kat, Kierunek, reserved bytes).
    if (once.size() != size) __builtin_trap();
    const TUklad again = LoadCircuitFromBytes(once);
    if (SaveCircuitToBytes(again) != once) __builtin_trap();
    return 0;
}
