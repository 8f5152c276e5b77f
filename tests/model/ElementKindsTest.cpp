#include "model/ElementKinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The table is indexed by pager page and looked up by kind: each row must sit where its page
// says, and every kind of the file must have exactly one row.
TEST(ElementKinds, EveryKindHasOneRowAtItsPage) {
    std::set<std::string> letters;
    for (int32_t p = 0; p < kPagerPageCount; ++p) {
        const TElementKindInfo& k = kElementKinds[p];
        EXPECT_EQ(k.PagerPage, p);
        EXPECT_EQ(&KindOfPage(p), &k);
        EXPECT_EQ(&KindInfo(k.Kind), &k);
        letters.insert(k.Letter);
    }
    EXPECT_EQ(letters.size(), 5u);
    for (uint8_t code = 0; code < 5; ++code)
        EXPECT_EQ(static_cast<uint8_t>(KindInfo(static_cast<TElementKind>(code)).Kind), code);
    EXPECT_EQ(&KindOfPage(-1), &kElementKinds[0]);
    EXPECT_EQ(&KindOfPage(5), &kElementKinds[0]);
}

TEST(ElementKinds, UnitsAsTheWidgetsAndPagesShowThem) {
    struct Case {
        TElementKind kind;
        const char* letter;
        const char* unit;
        const char* markup;
        bool direction;
    };
    const Case cases[] = {
        {TElementKind::Zrodlo, "E", "V", "V", true},
        {TElementKind::Rezystor, "R", "Ω", "/$S/W", false},
        {TElementKind::ZrodloPr, "J", "A", "A", true},
        {TElementKind::Kondensator, "C", "F", "F", false},
        {TElementKind::Cewka, "L", "H", "H", false},
    };
    for (const Case& c : cases) {
        const TElementKindInfo& k = KindInfo(c.kind);
        SCOPED_TRACE(c.letter);
        EXPECT_STREQ(k.Letter, c.letter);
        EXPECT_STREQ(k.Unit, c.unit);
        EXPECT_EQ(UnitMarkup(k), c.markup);
        EXPECT_EQ(k.HasDirection, c.direction);
    }
}
