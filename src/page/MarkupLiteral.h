#pragma once
// User text (element names) inside a markup text: drawn as typed, never read as escapes.
#include <string>

// The markup that draws `text` literally, wherever it stands in a markup text (after plain
// text or right after an escape). Slashes are the only markup characters; a run of them is
// written so that the renderer's slash rules give exactly that many back, followed by an escape
// without commands ("/%/") so that what comes next cannot join the run. Control characters,
// which fonts draw as boxes, become "?".
std::string MarkupLiteral(const std::string& text);
