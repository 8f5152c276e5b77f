#include "model/ElementKinds.h"

std::string UnitMarkup(const TElementKindInfo& k) {
    return k.UnitInSymbolFace ? std::string("/$S/") + k.UnitGlyph : std::string(k.UnitGlyph);
}
