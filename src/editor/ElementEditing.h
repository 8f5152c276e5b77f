#pragma once
// Editing placed elements: the pages show the selected element's name, value and direction so
// that "Zmień" can apply them back, and new elements get the next free number of their class.
#include <cstdint>
#include <string>

#include "editor/EditorState.h"

// Whether an element of `kind` is already called `name`.
bool NameTaken(const TUklad& u, TElementKind kind, const std::string& name);
// The smallest number from 1 up that no element of `kind` is called: "1", "2", ...
std::string NextFreeName(const TUklad& u, TElementKind kind);

// The element's value as a text ParseValue reads back to the same value: "10", "0.5",
// "3+4j", "-2-0.5j".
std::string EditableValueText(const TElement& e, const TNumberFormat& fmt);

// Brings element e's page to the front with its name, value and (sources) direction.
void FillPagesFromElement(TEditor& ed, int32_t e);

// The element that "Zmień" changes: the only selected one of the element list, or -1.
int32_t ElementToChange(const TEditor& ed);
// "Zmień": the name, value and direction on the page of the element's class go into the
// element, its list row and the board. A value that cannot be read throws EConvertError and
// changes nothing. False when no single element is selected.
bool ChangeElementCommand(TEditor& ed);
