// SPDX-License-Identifier: GPL-3.0-or-later
// The edge a document's sheets start from once it is opened.

#include "sheets/binding.h"

#include <gtest/gtest.h>

#include <string>

namespace listoran::sheets {
namespace {

// A document of mostly wide pages is bound at the top, whatever edge the user chose before,
// and the user is told why; any other keeps the user's edge, with nothing to tell.
TEST(DocumentBinding, WidePagesAreBoundAtTheTopElseTheUsersEdgeStays) {
    for (const Binding chosen : {Binding::Left, Binding::Right, Binding::Top}) {
        SCOPED_TRACE(std::string(bindingWord(chosen)));
        const DocumentBinding wide = documentBinding(true, chosen);
        EXPECT_EQ(wide.binding, Binding::Top);
        EXPECT_EQ(wide.reason, "Переплёт сверху: большинство страниц документа альбомные.");
        const DocumentBinding tall = documentBinding(false, chosen);
        EXPECT_EQ(tall.binding, chosen);
        EXPECT_TRUE(tall.reason.empty());
    }
}

}  // namespace
}  // namespace listoran::sheets
