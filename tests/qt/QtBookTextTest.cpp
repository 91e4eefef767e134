// The book's text is Windows-1252 on the Qt backend: drawn, measured, named for screen readers
// and typed into answer boxes as the characters the author wrote in UTF-8.
#include <QLineEdit>
#include <QTest>

#include "QtReaderFixture.h"
#include "platform/qt/BookText.h"
#include "tools/compiler/Utf8ToWindows1252.h"

namespace velmora::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Paragraph 40: prose, labels and an accepted answer with characters beyond ASCII.
constexpr const char* kAccentedParagraph =
    "\n[paragraph 40]\n"
    "<H>Caf\xC3\xA9<J> It\xE2\x80\x99s late. <U>\n"
    "<M \"a\xE2\x80\x99"
    "c\" 10> <M \"a,c\" 10> <M \"abc\" 10> <U>\n"
    "<S (caf\xC3\xA9) 11 13> <G>\n";
constexpr int kAccentedPage = 41;
constexpr int kLockedPage = 14;  // paragraph 13, where a wrong answer leads

class QtBookTextTest : public QtReaderFixture {
  protected:
    QtBookTextTest() : QtReaderFixture(kAccentedParagraph) {}

    void TearDown() override { EXPECT_THAT(messages_, IsEmpty()) << "no message box expected"; }

    void openAccentedPage() {
        startOnStory();
        reader().navigation().goToPage(kAccentedPage, NavigationMode::IntoMainSection);
        settle(qt());
        ASSERT_EQ(reader().state().currentPage, kAccentedPage);
    }

    // Types `answer` into the page's answer box and presses Enter.
    void answer(const QString& typed) {
        ASSERT_EQ(reader().page().controls.answerBoxCount(), 1);
        auto* box = qobject_cast<QLineEdit*>(widgetOf(reader().page().controls.answerBoxHandle(0)));
        ASSERT_NE(box, nullptr);
        for (const QChar character : typed) {  // keyClicks knows only ASCII keys
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
        QTest::keyClick(box, Qt::Key_Return);
        settle(qt());
    }
};

TEST_F(QtBookTextTest, ProseTitlesAndLabelsShowTheCharactersWritten) {
    openAccentedPage();
    const QString shown = shownText();
    EXPECT_THAT(shown.toStdString(), HasSubstr("Caf\xC3\xA9"));
    EXPECT_THAT(shown.toStdString(), HasSubstr("It\xE2\x80\x99s late."));
    QWidget* curly = button(
        "a\x92"
        "c");
    ASSERT_NE(curly, nullptr);
    EXPECT_EQ(curly->accessibleName(), QString::fromUtf8("a\xE2\x80\x99"
                                                         "c"));
}

// A right single quote is one narrow character, as wide as a comma in the window's font; read
// as the wrong character set it would be a control character or several letters.
TEST_F(QtBookTextTest, ALabelWithACurlyApostropheMeasuresAsOneCharacter) {
    openAccentedPage();
    QWidget* curly = button(
        "a\x92"
        "c");
    QWidget* comma = button("a,c");
    QWidget* letters = button("abc");
    ASSERT_NE(curly, nullptr);
    ASSERT_NE(comma, nullptr);
    ASSERT_NE(letters, nullptr);
    EXPECT_NEAR(curly->width(), comma->width(), 1);
    EXPECT_LT(curly->width(), letters->width());
}

TEST_F(QtBookTextTest, ATypedAccentedAnswerMatchesTheAnswerWrittenInTheSource) {
    openAccentedPage();
    answer(QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(reader().state().currentPage, kTowerPage);
    EXPECT_STREQ(reader().state().answerText, "Caf\xE9");
}

TEST_F(QtBookTextTest, ATypedCharacterTheBookCannotHoldMatchesNothing) {
    openAccentedPage();
    answer(QString::fromUtf8("caf\xC4\x99"));  // e with ogonek, not e acute
    EXPECT_EQ(reader().state().currentPage, kLockedPage);
    EXPECT_STREQ(reader().state().answerText, "caf\x81");
}

// The backend and the compiler read every byte as the same character.
TEST(QtBookText, EveryByteDecodesAsTheCompilerEncodesAndBack) {
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char text[] = {static_cast<char>(byte), '\0'};
        const QString decoded = fromBookText(text);
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(decoded.toStdString(), compiler::windows1252ToUtf8(text));
        EXPECT_EQ(toBookText(decoded), QByteArray(text));
    }
    EXPECT_EQ(toBookText(QString::fromUtf8("\xE2\x82\xAC\xC5\x82")), QByteArray("\x80\x81"));
    EXPECT_EQ(fromBookText("a\x93"
                           "b",
                           2),
              QString::fromUtf8("a\xE2\x80\x9C"));
    EXPECT_TRUE(fromBookText(nullptr).isEmpty());
}

}  // namespace
}  // namespace velmora::test
