// The checker's messages name a command by the letter the author wrote: `<j>`, `<N>`, `<o>`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/checker/CheckerFixture.h"

namespace velmora {
namespace {

using test::checkFixture;
using test::listed;

struct MessageCase {
    const char* paragraph7;
    const char* message;
};

// Asks for the whole message, not a part of it, so a changed word or letter fails. Other findings
// on the same page are allowed, and their order does not matter.
bool hasMessage(const std::vector<Finding>& findings, const std::string& message) {
    for (const Finding& finding : findings) {
        if (finding.message == message) {
            return true;
        }
    }
    return false;
}

TEST(CommandLetterMessages, NameTheLetterAsWritten) {
    // Pairs such as <O> with <o> and <E> show that the letter comes from the page and is not fixed
    // in the message. <j> and <b> get their capital as a suggestion, while <K> gets none. In the
    // last row variable 0 has count 10, so its highest value is 9 and the 50 asked for is named
    // beside it.
    const MessageCase cases[] = {
        {"<K> <G>\n", "<K> does nothing"},
        {"<j> <G>\n", "<j> does nothing: did you mean <J>?"},
        {"<b> <G>\n", "<b> does nothing: did you mean <B>?"},
        {"<G> Text <G>\n", "<G> does nothing: only the <G> that ends a paragraph has a use"},
        {"<> <G>\n", "an empty command <> does nothing"},
        {"<E>{x} <G>\n",
         "<E> before any <O> on the page: no condition has failed yet, so its block is never "
         "shown"},
        {"<o (X %0)>{x} <G>\n",
         "<o> before any <O> on the page: no condition has failed yet, so its block is never "
         "shown"},
        {"<O (X %0)> <G>\n",
         "no block follows this <O>: its '{...}' is missing, and what comes before the next '<' "
         "is never shown"},
        {"<N %> <G>\n", "'%' is not followed by a number: <N> reads 0 here"},
        {"<s *> <G>\n", "'*' is not followed by a number: <s> reads 0 here"},
        {"<V> <G>\n", "expected a picture number: <V> reads 0 here"},
        {"<M 7> <G>\n", "<M> makes no button here: write \"label\", $picture or %variable"},
        {"<R %0 50> <G>\n", "variable 0 holds 0 to 9: <R> sets it to 9, never 50"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.paragraph7);
        const std::vector<Finding> findings = checkFixture(c.paragraph7);
        // A failure lists what was found instead, which shows a changed wording at once.
        EXPECT_TRUE(hasMessage(findings, c.message)) << listed(findings);
    }
}

}  // namespace
}  // namespace velmora
