#pragma once
// The editor's own texts in both languages: its warnings and questions, the window caption and
// the title drawn above the board.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Texts.h"

enum class TEditorText {
    CannotCreateNode,
    CannotDeleteNode,
    RemovedLoop,
    RemovedLoops,
    CannotCompute,
    ProgramCaption,
    SaveChangesQuestion,
    BoardTitle,
    Count
};

std::string_view Text(TEditorText id);
std::string Text(TEditorText id, std::initializer_list<std::string_view> args);
std::vector<TTextPair> EditorTexts();
