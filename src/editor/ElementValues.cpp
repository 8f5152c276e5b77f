#include "editor/ElementValues.h"

#include <cfloat>
#include <cmath>

#include "editor/EditorState.h"
#include "model/ElementTexts.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"

namespace {

// A decimal number with the locale's separator and no exponent: the value fields know no
// exponents, so an "E" (which never reaches here lower-case) is refused as well.
Extended Number(const std::string& t, const TNumberFormat& fmt) {
    if (t.find_first_of("eE") != std::string::npos) throw EConvertError(t);
    return StrToFloat(t, fmt);
}

std::string SignAsOne(const std::string& t) {
    if (t == "+") return "+1";
    if (t == "-") return "-1";
    return t;
}

TComplex ParseParts(const std::string& s, const TNumberFormat& fmt) {
    TComplex r{0, 0};
    const size_t pe = s.find('e');
    const size_t pj = s.find('j');
    if (pe != std::string::npos) {
        const std::string magText = s.substr(0, pe);
        const Extended m = magText.empty() ? 1 : Number(magText, fmt);
        std::string angText;
        if (pj != std::string::npos && pj > pe) angText = s.substr(pe + 1, pj - pe - 1);
        angText = SignAsOne(angText);
        const Extended deg = angText.empty() ? 1 : Number(angText, fmt);
        // Whole turns go first, so that a huge angle cannot overflow on its way to radians.
        const Extended a = std::fmod(DmsToDegrees(deg), 360.0L) * kPi / 180;
        r.re = m * std::cos(a);
        r.im = m * std::sin(a);
        return r;
    }
    // A sign in the first character belongs to the real part.
    size_t ps = s.size() > 1 ? s.find('+', 1) : std::string::npos;
    if (ps == std::string::npos && s.size() > 1) ps = s.find('-', 1);
    if (ps == std::string::npos) {
        if (pj != std::string::npos)
            r.im = Number(s.substr(0, s.size() - 1), fmt);
        else
            r.re = Number(s, fmt);
        return r;
    }
    r.re = Number(s.substr(0, ps), fmt);
    std::string imText;
    if (pj != std::string::npos && pj > ps) imText = s.substr(ps, pj - ps);
    imText = SignAsOne(imText);
    if (!imText.empty()) r.im = Number(imText, fmt);
    return r;
}

}  // namespace

char FilterValueKey(char key, bool acMode, const TNumberFormat& fmt) {
    if (key == ',' || key == '.') key = fmt.DecimalSeparator;
    if (!acMode && (key == '+' || key == 'e' || key == 'j')) return 0;
    if (key == kBackspace || key == '+' || key == '-' || (key >= '0' && key <= '9') || key == 'e' ||
        key == 'j' || key == fmt.DecimalSeparator)
        return key;
    return 0;
}

Extended DmsToDegrees(Extended x) {
    const Extended d = std::trunc(x);
    // Minutes are the two digits after the point as typed: 30.20 is held as 30.1999..., whose
    // minutes would truncate to 19 and turn the missing minute into 100 seconds.
    const Extended f = (x - d) * 100;
    Extended m = std::trunc(f);
    const Extended near = std::nearbyint(f);
    const Extended tol = 1e-9L + std::fabs(x) * 400 * LDBL_EPSILON;
    if (std::fabs(f - near) < tol) m = near;
    return d + m / 60 + (x - d - m / 100) * 10000 / 3600;
}

TComplex ParseValue(const std::string& s, const TNumberFormat& fmt) {
    try {
        return ParseParts(s, fmt);
    } catch (const EConvertError&) {
        throw EConvertError(s);
    }
}

void InsertElement(TEditor& ed, int32_t x, int32_t y, int8_t direction, double angle, int32_t b,
                   int32_t /*s: used by the placement test only*/) {
    TUklad& u = ed.Uklad;
    if (b < 0 || b >= static_cast<int32_t>(u.Galezie.size())) return;
    const TElementKindInfo& kind = KindOfPage(ed.Pages.ActivePage);
    const int32_t p = kind.PagerPage;
    const TComplex v = ParseValue(ed.Pages.Value[p], ed.NumberFormat);

    std::unique_ptr<TElement> el = NewElement(kind.Kind);
    SetElementValue(*el, v);
    el->X = x;
    el->Y = y;
    el->Kat = angle;
    // The file stores a name's length in one byte. A name already used in the class (or none)
    // gives way to the next free number, so that two labels never read alike.
    el->Nazwa = ed.Pages.Name[p].substr(0, 255);
    if (el->Nazwa.empty() || NameTaken(u, kind.Kind, el->Nazwa))
        el->Nazwa = NextFreeName(u, kind.Kind);
    el->Kierunek = kind.HasDirection && direction < 0 ? -1 : 1;

    const int32_t e = static_cast<int32_t>(u.Elementy.size());
    TListItem& item = ed.ListaEl.Add(std::to_string(e + 1));
    item.SubItems = {ElementDescription(*el), ElementValueText(*el, ed.NumberFormat)};
    u.Galezie[b].Elementy.push_back(e);
    u.Elementy.push_back(std::move(el));
    ed.Pages.Name[p] = NextFreeName(u, kind.Kind);
}

void ShowElementPage(TEditor& ed, int32_t e) {
    // Every class shows its name and a value text that reads back, so that "Zmień" can apply
    // what the user edits.
    FillPagesFromElement(ed, e);
}

std::string FormatValue(Extended v, const TNumberFormat& fmt) {
    return FormatWithPrefix(v, fmt, TPrefixForm::Markup);
}

Extended Sign(Extended v) {
    return v < 0 ? -1 : 1;
}

bool NameTaken(const TUklad& u, TElementKind kind, const std::string& name) {
    for (const auto& e : u.Elementy)
        if (e && e->Kind() == kind && e->Nazwa == name) return true;
    return false;
}

std::string NextFreeName(const TUklad& u, TElementKind kind) {
    for (std::size_t n = 1;; ++n) {
        std::string name = std::to_string(n);
        if (!NameTaken(u, kind, name)) return name;
    }
}

std::string EditableValueText(const TElement& e, const TNumberFormat& fmt) {
    const TComplex v = ElementValue(e);
    std::string t = FloatToStr(v.re, fmt);
    if (v.im != 0) {
        const std::string im = FloatToStr(v.im, fmt);
        t += (im.front() == '-' ? "" : "+") + im + "j";
    }
    return t;
}

void FillPagesFromElement(TEditor& ed, int32_t e) {
    const TUklad& u = ed.Uklad;
    if (e < 0 || e >= static_cast<int32_t>(u.Elementy.size()) || !u.Elementy[e]) return;
    const TElement& el = *u.Elementy[e];
    const int32_t p = KindInfo(el.Kind()).PagerPage;
    ed.Pages.ActivePage = p;
    ed.Pages.Name[p] = el.Nazwa;
    ed.Pages.Value[p] = EditableValueText(el, ed.NumberFormat);
    if (el.Kind() == TElementKind::Zrodlo) ed.Pages.ZRKier = el.Kierunek > 0;
    if (el.Kind() == TElementKind::ZrodloPr) ed.Pages.ZPKier = el.Kierunek > 0;
}

int32_t ShownElementPage(const TEditor& ed) {
    const int32_t page = KindOfPage(ed.Pages.ActivePage).PagerPage;
    const int32_t firstAc = KindInfo(TElementKind::Kondensator).PagerPage;
    return !ed.AcMode && page >= firstAc ? firstAc - 1 : page;
}
