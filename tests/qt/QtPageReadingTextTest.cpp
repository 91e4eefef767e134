// The page area's text interface in the real window: the whole page in reading order, however
// far it is scrolled, with the page's own breaks and not the screen's wrapping, the title first,
// the boundaries a screen reader moves by, and a caret of its own.
#include <QAccessibleTextInterface>

#include "QtReaderFixture.h"

namespace velmora::test {
namespace {

// A walk far longer than the window: a title, two paragraphs of prose that wrap on screen, a
// word button in the middle of a sentence and forty short lines.
constexpr const char* kFirstParagraph =
    "The towpath runs beside the river for many miles, past the lock, the mill and the old "
    "boathouse, and every step of it is wet with the rain of the night before. Nobody walks "
    "it after dark.";
// Two sentences on one line give the sentence test a piece that starts inside a line and still
// ends with the newline.
constexpr const char* kSecondParagraph =
    "A heron watches from the far bank. It does not move while you pass.";

// The title, each paragraph and each mile become one line in expectedWalk(), so a change here
// needs the same change there.
std::string longWalk() {
    std::string text = "\n[paragraph 30]\n<H>The long walk<J> <P>\n";
    text += std::string(kFirstParagraph) + " <P>\n" + kSecondParagraph + " <P>\n";
    text += "You may <M \"Rest here\" 11> or walk on. <P>\n";
    for (int mile = 1; mile <= 40; ++mile) {
        text += "Mile " + std::to_string(mile) + " of the towpath. <U>\n";
    }
    return text + "The last mile ends at the inn. <G>\n";
}

// The same walk as the text interface must tell it: a newline after the title and after each
// paragraph or mile line, the button reduced to its label, and no newline after the last line.
QString expectedWalk() {
    QString text = QStringLiteral("The long walk\n") + QLatin1String(kFirstParagraph) +
                   QLatin1Char('\n') + QLatin1String(kSecondParagraph) +
                   QStringLiteral("\nYou may Rest here or walk on.\n");
    for (int mile = 1; mile <= 40; ++mile) {
        text += QStringLiteral("Mile %1 of the towpath.\n").arg(mile);
    }
    return text + QStringLiteral("The last mile ends at the inn.");
}

// Page numbers run one ahead of paragraph numbers: longWalk() declares paragraph 30, which is page
// 31.
constexpr int kLongWalkPage = 31;

class QtPageReadingTextTest : public QtReaderFixture {
  protected:
    QtPageReadingTextTest() : QtReaderFixture(longWalk()) {}

    // Each test calls this first, since the text interface tells the page the reader is on.
    // Settling lets pending events run before anything is read.
    void openLongWalk() {
        startOnStory();
        reader().navigation().goToPage(kLongWalkPage, NavigationMode::IntoMainSection);
        settle(qt());
    }
    QAccessibleInterface* page() {
        return QAccessible::queryAccessibleInterface(qt().window().pageWidget());
    }
    QAccessibleTextInterface* text() {
        QAccessibleInterface* accessible = page();
        return accessible != nullptr ? accessible->textInterface() : nullptr;
    }
    QString whole() { return text()->text(0, text()->characterCount()); }

    struct Piece {
        QString text;
        int start = 0;
        int end = 0;
    };
    // Asks for the piece of the given kind around the offset. The range is half-open: end is the
    // offset just past the piece.
    Piece at(int offset, QAccessible::TextBoundaryType kind) {
        Piece piece;
        piece.text = text()->textAtOffset(offset, kind, &piece.start, &piece.end);
        return piece;
    }
    // Finds the first match and gives -1 when there is none, so the part must occur in the text
    // and its first place must be the one meant.
    int offsetOf(const QString& part) { return static_cast<int>(whole().indexOf(part)); }
};

TEST_F(QtPageReadingTextTest, TheWholePageIsThereBeforeAndAfterScrolling) {
    openLongWalk();
    ASSERT_NE(text(), nullptr);
    EXPECT_EQ(whole(), expectedWalk());
    EXPECT_EQ(text()->characterCount(), expectedWalk().size());
    EXPECT_FALSE(shownText().contains(QStringLiteral("The last mile")))
        << "the last line is below the window's edge";

    QTest::keyClick(qt().window().pageWidget(), Qt::Key_PageDown);
    settle(qt());
    // Scrolling down makes the offset negative. Asserting it first keeps the comparison of the
    // whole text from passing on a page that never moved.
    ASSERT_LT(reader().page().scroller.offset(), 0) << "the page scrolled";
    EXPECT_FALSE(shownText().contains(QStringLiteral("The long walk")));
    EXPECT_EQ(whole(), expectedWalk());
}

TEST_F(QtPageReadingTextTest, LinesEndWhereThePageBreaksThemNotWhereTheScreenWraps) {
    openLongWalk();
    // On screen the first paragraph takes several lines...
    EXPECT_FALSE(shownText().contains(QLatin1String(kFirstParagraph)));
    // ... in the text it is one.
    const int inside = offsetOf(QStringLiteral("boathouse"));
    // A line takes in the newline that ends it, and a paragraph is the same piece as a line.
    const Piece line = at(inside, QAccessible::LineBoundary);
    EXPECT_EQ(line.text, QLatin1String(kFirstParagraph) + QLatin1Char('\n'));
    EXPECT_EQ(at(inside, QAccessible::ParagraphBoundary).text, line.text);

    int start = 0;
    int end = 0;
    EXPECT_EQ(text()->textAfterOffset(inside, QAccessible::LineBoundary, &start, &end),
              QLatin1String(kSecondParagraph) + QLatin1Char('\n'));
    EXPECT_EQ(start, line.end);
    EXPECT_EQ(text()->textBeforeOffset(inside, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("The long walk\n"));
    EXPECT_EQ(start, 0);

    // The character count is one past the last character, and as an offset it still belongs to the
    // last line. Nothing follows that line, which shows as an empty string and a start of -1.
    const int last = text()->characterCount();
    EXPECT_EQ(at(last, QAccessible::LineBoundary).text,
              QStringLiteral("The last mile ends at the inn."));
    EXPECT_TRUE(text()->textAfterOffset(last, QAccessible::LineBoundary, &start, &end).isEmpty());
    EXPECT_EQ(start, -1);
}

TEST_F(QtPageReadingTextTest, TheTitleIsTheFirstLineAndTheOnlyBoldRun) {
    openLongWalk();
    const Piece title = at(0, QAccessible::LineBoundary);
    EXPECT_EQ(title.text, QStringLiteral("The long walk\n"));
    int start = -1;
    int end = -1;
    EXPECT_EQ(text()->attributes(3, &start, &end), QStringLiteral("font-weight:bold;"));
    // The title's 13 characters, 0 to 12, are the bold run. Its newline at offset 13 already
    // belongs to the plain run, which reaches to the end of the text.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 13);
    EXPECT_EQ(text()->attributes(20, &start, &end), QString());
    EXPECT_EQ(start, 13);
    EXPECT_EQ(end, text()->characterCount());
}

TEST_F(QtPageReadingTextTest, WordsSentencesAndCharacters) {
    openLongWalk();
    struct Case {
        const char* find;  // the piece's offset is this text's first character + `into`
        int into;
        QAccessible::TextBoundaryType kind;
        const char* piece;
    };
    // In the first case the offset is 3 characters into "towpath", on its "p", and the whole word
    // must come back. A blank is a word piece of its own, and a sentence that ends its paragraph
    // keeps the newline.
    const Case cases[] = {
        {"towpath runs", 3, QAccessible::WordBoundary, "towpath"},
        {"Rest here", 0, QAccessible::WordBoundary, "Rest"},
        {" or walk", 0, QAccessible::WordBoundary, " "},
        {"Nobody", 2, QAccessible::SentenceBoundary, "Nobody walks it after dark.\n"},
        {"It does not", 0, QAccessible::SentenceBoundary, "It does not move while you pass.\n"},
        {"heron", 1, QAccessible::CharBoundary, "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        const int offset = offsetOf(QLatin1String(c.find)) + c.into;
        const Piece piece = at(offset, c.kind);
        EXPECT_EQ(piece.text, QLatin1String(c.piece));
        // The reported range must cut the same piece out of the whole text, and it must hold the
        // offset: start at or before it, end after it.
        EXPECT_EQ(whole().mid(piece.start, piece.end - piece.start), piece.text);
        EXPECT_LE(piece.start, offset);
        EXPECT_GT(piece.end, offset);
    }
    int start = 0;
    int end = 0;
    const int rest = offsetOf(QStringLiteral("Rest here"));
    EXPECT_EQ(text()->textBeforeOffset(rest, QAccessible::WordBoundary, &start, &end),
              QStringLiteral(" "));
    EXPECT_EQ(text()->textAfterOffset(rest, QAccessible::WordBoundary, &start, &end),
              QStringLiteral(" "));
    EXPECT_EQ(start, rest + 4);
}

TEST_F(QtPageReadingTextTest, TheCaretStaysInTheTextAndANewPageStartsItAtTheTop) {
    openLongWalk();
    EXPECT_EQ(text()->cursorPosition(), 0);
    EXPECT_EQ(text()->selectionCount(), 0);
    text()->setCursorPosition(40);
    EXPECT_EQ(text()->cursorPosition(), 40);
    EXPECT_EQ(at(-2, QAccessible::CharBoundary).text, whole().mid(40, 1)) << "-2 is the caret";
    // Offsets outside the text are pulled to its nearest end: -5 becomes 0, and 100000 becomes the
    // character count.
    text()->setCursorPosition(-5);
    EXPECT_EQ(text()->cursorPosition(), 0);
    text()->setCursorPosition(100000);
    EXPECT_EQ(text()->cursorPosition(), text()->characterCount());

    ASSERT_TRUE(click(button("Rest here")));
    EXPECT_EQ(reader().state().currentPage, kTowerPage);
    EXPECT_EQ(whole(), QStringLiteral("The tower\nYou made it."));
    // The caret stood at the end of the long walk. Clamping it to the new page's 22 characters
    // would give 22, so 0 shows that the page change reset it.
    EXPECT_EQ(text()->cursorPosition(), 0);
}

}  // namespace
}  // namespace velmora::test
