#pragma once
// A name for a new output file that leaves earlier outputs alone.
#include <string>

// `path` when no file (or anything else) is there; otherwise the first of "stem-2.ext",
// "stem-3.ext", ... beside it that does not exist ("report.pdf" -> "report-2.pdf"; a name
// already ending in "-N" counts on from N: "report-2.pdf" -> "report-3.pdf").
std::string FreeFileName(const std::string& path);
