// The exercise pages as they are drawn: on every generated circuit of every kind no label lies
// over a symbol or over another label, and all stay on the sheet; the task and the key say what
// they must.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/ExerciseTexts.h"
#include "editor/DrawCircuit.h"
#include "model/BoardGeometry.h"
#include "results/DrawnTexts.h"
#include "results/ExercisePages.h"

namespace {

// The ink of a symbol as RecordElementSymbol draws it, in page millimetres.
TBox InkOf(const TElement& e) {
    Extended along = 6, across = 2.5L;
    if (e.Kind() == TElementKind::Kondensator) along = 2, across = 4;
    if (e.Kind() == TElementKind::Zrodlo || e.Kind() == TElementKind::ZrodloPr) along = across = 3;
    const Extended x = BoardToMm(e.X), y = BoardToMm(e.Y) + kExerciseDiagramTop;
    const bool horizontal = e.Kat == 0 || e.Kat == 180;
    return horizontal ? TBox{x - along, y - across, x + along, y + across}
                      : TBox{x - across, y - along, x + across, y + along};
}

std::string Joined(const std::vector<TDrawnText>& texts) {
    std::string all;
    for (const TDrawnText& t : texts) all += t.Text;
    return all;
}

TEST(ExercisePages, NoLabelOverASymbolOrAnotherLabel) {
    const TNumberFormat comma{','};
    for (int32_t loops = kMinExerciseLoops; loops <= kMaxExerciseLoops; ++loops)
        for (bool ac : {false, true})
            for (int32_t sources : {0, 1})
                for (int32_t seed = 1; seed <= 200; ++seed) {
                    SCOPED_TRACE(testing::Message() << "loops " << loops << (ac ? " AC" : " DC")
                                                    << " J " << sources << " seed " << seed);
                    TExerciseOptions o;
                    o.Loops = loops;
                    o.Ac = ac;
                    o.CurrentSources = sources;
                    o.Seed = static_cast<uint64_t>(seed);
                    const TExercise ex = GenerateExercise(o, 0);
                    TLumoPage pages;
                    RecordExercisePage(pages, 0, ex, 1, comma);
                    const std::vector<TDrawnText> texts = DrawnTexts(pages, 0);
                    std::vector<TDrawnText> labels;
                    for (const TDrawnText& t : texts)
                        if (t.Box.Top > kExerciseDiagramTop - 30) labels.push_back(t);
                    // One name and one value per element, one name per branch arrow.
                    ASSERT_GE(labels.size(),
                              2 * ex.Uklad.Elementy.size() + ex.Uklad.Galezie.size());
                    for (const TDrawnText& t : labels) {
                        for (const auto& e : ex.Uklad.Elementy)
                            EXPECT_FALSE(t.Box.Overlaps(InkOf(*e)))
                                << "'" << t.Text << "' over " << ElementLetter(e->Kind())
                                << e->Nazwa;
                        EXPECT_GE(t.Box.Left, -kBoardMargin);
                        EXPECT_LE(t.Box.Right, kSheetWidth - kBoardMargin);
                    }
                    // Pieces of one label touch; pieces of two never cover each other by more
                    // than a hair.
                    for (size_t i = 0; i < labels.size(); ++i)
                        for (size_t j = i + 1; j < labels.size(); ++j)
                            EXPECT_FALSE(
                                labels[i].Box.Grown(-0.4L).Overlaps(labels[j].Box.Grown(-0.4L)))
                                << labels[i].Text << " / " << labels[j].Text;
                }
}

TEST(ExercisePages, TaskAndKeySayWhatTheyMust) {
    TExerciseOptions o;
    o.Loops = 3;
    o.Ac = true;
    o.CurrentSources = 1;
    o.Seed = 4;
    const TExercise ex = GenerateExercise(o, 2);
    TLumoPage pages;
    SetLanguage(TLanguage::English);
    RecordExercisePage(pages, 0, ex, 3, kCNumberFormat);
    RecordKeyPage(pages, 1, ex, 3, kCNumberFormat);
    SetLanguage(TLanguage::Polish);
    const std::string task = Joined(DrawnTexts(pages, 0));
    EXPECT_NE(task.find("Exercise 3"), std::string::npos);
    EXPECT_NE(task.find("current sources"), std::string::npos);
    EXPECT_NE(task.find("rad/s"), std::string::npos);
    const std::string key = Joined(DrawnTexts(pages, 1));
    EXPECT_NE(key.find("Answers: exercise 3"), std::string::npos);
    // Every branch current, as the exact answer reads.
    for (size_t b = 0; b < ex.BranchRe.size(); ++b) {
        const std::string name = "I" + std::to_string(b + 1);
        EXPECT_NE(key.find(name), std::string::npos) << name;
    }
}

TEST(ExercisePages, ValuesReadAsWritten) {
    TExerciseOptions o;
    o.Ac = true;
    const TExercise ex = GenerateExercise(o, 0);
    const TNumberFormat comma{','};
    for (const auto& e : ex.Uklad.Elementy) {
        const std::string v = ExerciseValueMarkup(*e, ex.Uklad.Pulsacja, comma);
        EXPECT_EQ(v.find('.'), std::string::npos) << v;
        EXPECT_EQ(v.find("e-"), std::string::npos) << v;
    }
    TRezystor r;
    r.Wartosc = 220;
    EXPECT_EQ(ExerciseValueMarkup(r, 0, comma), "220 /$S/W/$-/");
    TKondensator c;
    c.Wartosc = 2.5e-6L;
    EXPECT_EQ(ExerciseValueMarkup(c, 1000, comma),
              "2,5 \xB5"
              "F");
    TCewka l;
    l.Wartosc = 0.25L;
    EXPECT_EQ(ExerciseValueMarkup(l, 1000, comma), "250 mH");
    // The minus as the report's other pages write it, in the real and the imaginary part.
    const struct {
        TComplex v;
        const char* text;
    } emfs[] = {{Cmplx(30, -20), "30 - j20 V"},
                {Cmplx(-30, -20), "-30 - j20 V"},
                {Cmplx(0, -20), "-j20 V"},
                {Cmplx(-1.5L, 0), "-1,5 V"}};
    for (const auto& [v, text] : emfs) {
        TZrodlo e;
        e.Wartosc = v;
        EXPECT_EQ(ExerciseValueMarkup(e, 1000, comma), text);
    }
    TZrodloPr j;
    j.Wartosc = Cmplx(0.1L, 0.2L);
    EXPECT_EQ(ExerciseValueMarkup(j, 1000, comma), "(0,1 + j0,2) A");
}

}  // namespace
