#pragma once
// How wide a page text is set, measured in the page font, and the height that fits it into a
// place: for layouts that must hold in whichever language the texts are.
#include <string>

#include "platform/Numbers.h"

// A rough width in mm of a markup text in the page font of this height (escapes skipped).
Extended MarkupWidth(const std::string& markup, Extended height);

// The font height, `height` or less, at which the markup is no wider than `width` mm: a text
// that one language makes longer than its place is set smaller rather than crossing a frame.
Extended FittedHeight(const std::string& markup, Extended height, Extended width);
