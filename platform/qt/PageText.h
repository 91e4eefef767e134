// The texts one paint of the page drew, kept so that the page can tell a screen reader what it
// shows. The reader draws its text piece by piece (a line may be several runs in different
// fonts); the pieces that can be seen are put back together as lines of text.
//
// ReadingText is the whole page as the engine handed it over (not only what was drawn), with
// the offsets a screen reader moves through: the title as the first line, then the text.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <vector>

namespace velmora {

class PageText {
  public:
    // Forgets what the previous paint drew.
    void clear() { pieces_.clear(); }
    // A piece of text as it was drawn: the characters shown and where they stand on the page.
    void add(const QRect& place, const QString& text);

    // The pieces that lie at least partly inside `area`, in the order they were drawn: pieces
    // that share a line are joined (with a blank where they stand apart and neither brings
    // one), blanks at either end of a line are dropped, and lines are separated by '\n'.
    QString visibleText(const QRect& area) const;

  private:
    struct Piece {
        QRect place;
        QString text;
    };

    std::vector<Piece> pieces_;
};

// Offsets count UTF-16 code units of whole(), as Qt's text interface does.
struct TextSegment {
    int start = 0;
    int end = 0;  // one past the last
    bool empty() const { return end <= start; }
};

class ReadingText {
  public:
    // The page's title (empty: none) and the rest of its text, lines separated by '\n'. A title
    // becomes the first line. A new text puts the caret back at the start; returns false (and
    // keeps the caret) when the page's text is what it was.
    bool set(const QString& title, const QString& text);

    const QString& whole() const { return whole_; }
    int length() const { return static_cast<int>(whole_.size()); }
    // The title's characters are [0, titleLength()); its '\n' follows them.
    int titleLength() const { return titleLength_; }

    int caret() const { return caret_; }
    // Kept between 0 and length().
    void setCaret(int offset);

    // The piece of `kind` that holds `offset`: a character, a word or the blanks between words,
    // a sentence, or a line. A line is what lies between two '\n' (with its '\n'): the page's
    // own breaks, not the screen's wrapping, so that a line's offsets do not change when the
    // window does. Paragraph is the same as line. An offset past the end counts as the last
    // character; an empty text has only empty pieces.
    TextSegment segmentAt(int offset, QAccessible::TextBoundaryType kind) const;
    // The piece before or after the one at `offset`; empty at either end of the text.
    TextSegment segmentBefore(int offset, QAccessible::TextBoundaryType kind) const;
    TextSegment segmentAfter(int offset, QAccessible::TextBoundaryType kind) const;

  private:
    TextSegment lineAt(int offset) const;
    TextSegment foundAt(int offset, QAccessible::TextBoundaryType kind) const;

    QString whole_;
    int titleLength_ = 0;
    int caret_ = 0;
};

}  // namespace velmora
