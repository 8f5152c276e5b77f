#include "editor/ElementEditing.h"

#include "editor/DrawCircuit.h"
#include "editor/ElementValues.h"
#include "model/ElementTexts.h"
#include "platform/Numbers.h"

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

int32_t ElementToChange(const TEditor& ed) {
    if (ed.ListaEl.SelectedCount() != 1) return -1;
    const int32_t e = ed.ListaEl.FirstSelected();
    if (e < 0 || e >= static_cast<int32_t>(ed.Uklad.Elementy.size()) || !ed.Uklad.Elementy[e])
        return -1;
    return e;
}

bool ChangeElementCommand(TEditor& ed) {
    const int32_t e = ElementToChange(ed);
    if (e < 0) return false;
    TElement& el = *ed.Uklad.Elementy[e];
    const int32_t p = KindInfo(el.Kind()).PagerPage;
    const TComplex v = ParseValue(ed.Pages.Value[p], ed.NumberFormat);
    switch (el.Kind()) {
        case TElementKind::Zrodlo:
            static_cast<TZrodlo&>(el).Wartosc = v;
            el.Kierunek = ed.Pages.ZRKier ? 1 : -1;
            break;
        case TElementKind::ZrodloPr:
            static_cast<TZrodloPr&>(el).Wartosc = v;
            el.Kierunek = ed.Pages.ZPKier ? 1 : -1;
            break;
        case TElementKind::Rezystor:
            static_cast<TRezystor&>(el).Wartosc = v.re;
            break;
        case TElementKind::Kondensator:
            static_cast<TKondensator&>(el).Wartosc = v.re;
            break;
        case TElementKind::Cewka:
            static_cast<TCewka&>(el).Wartosc = v.re;
            break;
    }
    el.Nazwa = ed.Pages.Name[p].substr(0, 255);
    if (e < ed.ListaEl.Count())
        ed.ListaEl.Items[e].SubItems = {ElementDescription(el),
                                        ElementValueText(el, ed.NumberFormat)};
    ed.Uklad.ClearResults();
    DrawCircuit(ed);
    return true;
}
