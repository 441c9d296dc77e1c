// The check's findings handed out by address, over as many walks as the
// held findings need.
#include "game/findorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using Key = std::tuple<address32, int, int>;   // address, section, kind

// One walk as the check's rules make it: three sections, each at growing
// addresses that overlap the others', some addresses with two findings;
// a section stops where the walk says it can.  The kind tells the two
// findings at one address apart.
void walk(int hold, std::vector<Key> *offered)
{
    order_walk(hold);
    for (int s = 0; s < 3; s++) {
        if (s)
            order_section();
        for (unsigned i = 0; i < 1000; i++) {
            address32 a = 16500 + (unsigned)(s + 2) * i;
            if (order_past(a))
                break;
            for (int kind = 1; kind <= (i % 7 == 0 ? 2 : 1); kind++) {
                struct finding f = {};
                f.address = a;
                f.kind = s * 10 + kind;
                order_offer(&f);
                if (offered)
                    offered->push_back(Key(a, s, f.kind));
            }
        }
    }
    order_sort();
}

}  // namespace

TEST(FindOrder, ByAddressThenSectionThenAsFound)
{
    std::vector<Key> expected, got;
    order_start();
    walk(0, &expected);   // holds nothing, and stops nowhere
    EXPECT_EQ(nullptr, order_next());
    EXPECT_FALSE(order_more());
    ASSERT_GT(expected.size(), 3000u);   // more than one walk holds
    std::stable_sort(expected.begin(), expected.end(), [](const Key &x, const Key &y) {
        return std::make_tuple(std::get<0>(x), std::get<1>(x))
               < std::make_tuple(std::get<0>(y), std::get<1>(y));
    });

    int walks = 1;
    walk(1, nullptr);
    for (;;) {
        const struct finding *f = order_next();
        if (!f && order_more()) {
            walk(1, nullptr);
            walks++;
            continue;
        }
        if (!f)
            break;
        got.push_back(Key(f->address, f->section, f->kind));
        const struct finding *last = order_last();
        ASSERT_NE(nullptr, last);
        EXPECT_EQ(got.back(), Key(last->address, last->section, last->kind));
    }
    EXPECT_GT(walks, 1);
    EXPECT_EQ(expected, got);
}
