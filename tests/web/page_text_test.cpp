// The pieces of the generated pages: texts as script literals and templates
// filled once per placeholder.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/web/page_text.h"

namespace {

TEST(PageText, QuotesAnyTextAsAScriptLiteral) {
    const struct {
        const char* text;
        const char* literal;
    } cases[] = {
        {"", "\"\""},
        {"a=1.;\nb", "\"a=1.;\\nb\""},
        {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
        {"</script><b>", "\"\\u003c/script>\\u003cb>\""},
        {"tab\there", "\"tab\\u0009here\""},
    };
    for (const auto& c : cases) EXPECT_EQ(page_text::quoted(c.text), c.literal) << c.text;
}

TEST(PageText, FillsTheOnePlaceholder) {
    EXPECT_EQ(page_text::filled("<p>@NAME@</p>", "@NAME@", "ripple"), "<p>ripple</p>");
    // A placeholder that starts another one is not that one.
    EXPECT_EQ(page_text::filled("@EFFECTS@ @EFFECT@", "@EFFECT@", "x"), "@EFFECTS@ x");
}

TEST(PageText, RefusesAMissingOrRepeatedPlaceholder) {
    EXPECT_THROW(page_text::filled("<p></p>", "@NAME@", "ripple"), std::runtime_error);
    EXPECT_THROW(page_text::filled("@NAME@ @NAME@", "@NAME@", "ripple"), std::runtime_error);
}

}  // namespace
