#pragma once
// What the host must see of one user gesture on a parameter: begin first, end last, performs
// between them, every edit on the parameter, the last perform at the value; the last value of
// whole edits among others.

#include "tools/host/HostContext.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ProductTest
{

// inPerforms 0: any number of performs (a drag); otherwise exactly that many (a click).
inline void ExpectOneGesture(const std::vector<Corvane::Host::HostContext::Edit>& inEdits, uint32_t inId,
                             double inLastValue, size_t inPerforms = 0, double inTolerance = 1e-6)
{
    if (inPerforms != 0)
    {
        ASSERT_EQ(inEdits.size(), inPerforms + 2);
    }
    ASSERT_GE(inEdits.size(), 3u);
    EXPECT_EQ(inEdits.front().kind, 'b');
    EXPECT_EQ(inEdits.back().kind, 'e');
    for (size_t i = 1; i + 1 < inEdits.size(); ++i)
        EXPECT_EQ(inEdits[i].kind, 'p') << i;
    for (const auto& edit : inEdits)
        EXPECT_EQ(edit.id, inId);
    EXPECT_NEAR(inEdits[inEdits.size() - 2].value, inLastValue, inTolerance);
}

// The last value the host was told of the parameter inside a whole edit (begin, perform, end),
// or -1; a failure when an edit it was told the start of never ended.
inline double LastWholeEdit(const std::vector<Corvane::Host::HostContext::Edit>& inEdits, uint32_t inId)
{
    double last = -1.0;
    bool open = false;
    for (const auto& edit : inEdits)
        if (edit.id == inId)
        {
            if (edit.kind == 'b')
                open = true;
            else if (edit.kind == 'p' && open)
                last = edit.value;
            else if (edit.kind == 'e')
                open = false;
        }
    EXPECT_FALSE(open) << "an edit the host was told the start of never ended";
    return last;
}

} // namespace ProductTest
