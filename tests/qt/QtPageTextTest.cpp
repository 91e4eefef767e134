// What a screen reader hears of the page on the Qt backend: the page area is a document whose
// value is the text the last paint left visible, put back together line by line.
#include <QAccessible>
#include <cstring>

#include "QtWindowFixture.h"

namespace velmora::test {
namespace {

class QtPageTextTest : public QtWindowFixture {
  protected:
    QAccessibleInterface* pageAccessible() {
        return QAccessible::queryAccessibleInterface(qt().window().pageWidget());
    }
    QString shownText() { return pageAccessible()->text(QAccessible::Value); }

    // Draws `text` on a line band from x to the page's right edge, as the reader's layout does.
    void line(Surface& surface, const char* text, int x, int top, unsigned flags = 0) {
        const Rect band{x, top, qt().window().clientRect().right, top + 20};
        surface.drawText(text, static_cast<int>(std::strlen(text)), band,
                         kTextSingleLine | kTextNoPrefix | flags);
    }
};

TEST_F(QtPageTextTest, ThePageIsADocumentWhoseValueAndDescriptionAreItsVisibleText) {
    QAccessibleInterface* page = pageAccessible();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->role(), QAccessible::Document);
    EXPECT_EQ(page->text(QAccessible::Name), QStringLiteral("Page"));

    paintWith([&](Surface& surface) { line(surface, "The old mill", 10, 10); });
    EXPECT_EQ(page->text(QAccessible::Value), QStringLiteral("The old mill"));
    EXPECT_EQ(page->text(QAccessible::Description), QStringLiteral("The old mill"));
}

TEST_F(QtPageTextTest, PiecesOfALineJoinAndLinesBreakWhereTheyWereDrawn) {
    paintWith([&](Surface& surface) {
        // "Ve", a bold "l" and "mora " drawn end to end make one word.
        int x = 10;
        for (const char* piece : {"Ve", "l", "mora "}) {
            line(surface, piece, x, 10);
            x += surface.measureText(piece, static_cast<int>(std::strlen(piece))).width;
        }
        line(surface, "reader", x + 30, 10);  // apart, after a button: a blank between
        line(surface, "  Second line ", 10, 40);
        line(surface, "Centred", 0, 70, kTextCenter);
    });
    EXPECT_EQ(shownText(), QStringLiteral("Velmora reader\nSecond line\nCentred"));
}

TEST_F(QtPageTextTest, OnlyWhatCanBeSeenIsTold) {
    const int height = qt().window().clientRect().height();
    paintWith([&](Surface& surface) {
        line(surface, "Scrolled away above", 10, -40);
        line(surface, "Half seen at the top", 10, -10);
        line(surface, "In view", 10, 100);
        line(surface, "Below the page", 10, height + 5);
    });
    EXPECT_EQ(shownText(), QStringLiteral("Half seen at the top\nIn view"));
}

TEST_F(QtPageTextTest, AMnemonicMarkIsNotToldAndEachPaintReplacesTheLast) {
    paintWith([&](Surface& surface) {
        surface.drawText("Salt && &Pepper", 15, Rect{10, 10, 300, 30}, kTextSingleLine);
        surface.drawText("A&B", 3, Rect{10, 40, 300, 60}, kTextSingleLine | kTextNoPrefix);
    });
    EXPECT_EQ(shownText(), QStringLiteral("Salt & Pepper\nA&B"));

    paintWith([&](Surface& surface) { line(surface, "Next page", 10, 10); });
    EXPECT_EQ(shownText(), QStringLiteral("Next page"));
}

TEST_F(QtPageTextTest, AnOwnerDrawnButtonsLabelIsItsNameNotPartOfThePageText) {
    const ControlHandle button =
        create(ControlKind::OwnerDrawnButton, 5000, Rect{10, 10, 90, 30}, "Walk north", true);
    events.drawItem = [](int, Surface& surface, Rect rect) {
        surface.drawText("Walk north", 10, rect, kTextCenter | kTextNoPrefix);
    };
    paintWith([&](Surface& surface) { line(surface, "A road.", 100, 10); });
    qt().controls().widget(button)->repaint();
    EXPECT_EQ(shownText(), QStringLiteral("A road."));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(qt().controls().widget(button))
                  ->text(QAccessible::Name),
              QStringLiteral("Walk north"));
}

}  // namespace
}  // namespace velmora::test
