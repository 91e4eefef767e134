/*
 * Rebuilds lines of text from drawn pieces, and cuts a whole text into segments by offset. Pieces
 * are gathered by add and joined on each visibleText call, in a single pass that relies on drawing
 * order and does no sorting. In ReadingText, segmentAt does the finding; segmentBefore and
 * segmentAfter call it once for the current segment and again just across its edge.
 */
#include "platform/qt/PageText.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace velmora {

namespace {

// Whether two places share some of their rows.
bool sameLine(const QRect& line, const QRect& place) {
    // QRect::bottom() is the last row inside, so rows 10–19 and 20–29 share none.
    return place.top() <= line.bottom() && line.top() <= place.bottom();
}

bool startsWithBlank(const QString& text) {
    return !text.isEmpty() && text.front().isSpace();
}

bool endsWithBlank(const QString& text) {
    return !text.isEmpty() && text.back().isSpace();
}

}  // namespace

void PageText::add(const QRect& place, const QString& text) {
    // No stored place is empty, so in visibleText a null lineBox can only mean that no line has
    // been started.
    if (!place.isEmpty() && !text.isEmpty()) {
        pieces_.push_back(Piece{place, text});
    }
}

QString PageText::visibleText(const QRect& area) const {
    QStringList lines;
    QString line;
    QRect lineBox;
    QRect previous;
    for (const Piece& piece : pieces_) {
        if (!piece.place.intersects(area)) {
            continue;
        }
        if (!lineBox.isNull() && !sameLine(lineBox, piece.place)) {
            lines.push_back(line.trimmed());
            line.clear();
            lineBox = QRect();
        }
        // right() is the last column inside: after a piece ending at 49, one starting at 50
        // touches it and one at 51 stands apart.
        const bool apart = !lineBox.isNull() && piece.place.left() > previous.right() + 1;
        if (apart && !endsWithBlank(line) && !startsWithBlank(piece.text)) {
            line += QLatin1Char(' ');
        }
        line += piece.text;
        lineBox = lineBox.isNull() ? piece.place : lineBox.united(piece.place);
        previous = piece.place;
    }
    if (!lineBox.isNull()) {
        lines.push_back(line.trimmed());
    }
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

bool ReadingText::set(const QString& title, const QString& text) {
    QString whole = title.isEmpty() ? text : title + QLatin1Char('\n') + text;
    // The length is compared too, since title "A" with text "B\nC" and title "A\nB" with text "C"
    // give the same whole.
    if (whole == whole_ && title.size() == titleLength_) {
        return false;
    }
    whole_ = std::move(whole);
    caret_ = 0;
    titleLength_ = static_cast<int>(title.size());
    return true;
}

void ReadingText::setCaret(int offset) {
    caret_ = std::clamp(offset, 0, length());
}

TextSegment ReadingText::segmentAt(int offset, QAccessible::TextBoundaryType kind) const {
    const int length = this->length();
    if (length == 0) {
        return {};
    }
    if (kind == QAccessible::CharBoundary) {
        // The end itself is allowed here and gives an empty segment, so that segmentBefore can
        // step back from it: with length 5, offset 5 gives {5, 5}, then {4, 5}.
        const int at = std::clamp(offset, 0, length);
        return {at, std::min(at + 1, length)};
    }
    const int at = std::clamp(offset, 0, length - 1);
    switch (kind) {
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary:
            return foundAt(at, kind);
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            return lineAt(at);
        default:  // no boundary: the whole text
            return {0, length};
    }
}

TextSegment ReadingText::segmentBefore(int offset, QAccessible::TextBoundaryType kind) const {
    const TextSegment at = segmentAt(offset, kind);
    if (at.start <= 0 || (at.empty() && kind != QAccessible::CharBoundary)) {
        return {};
    }
    return segmentAt(at.start - 1, kind);
}

TextSegment ReadingText::segmentAfter(int offset, QAccessible::TextBoundaryType kind) const {
    const TextSegment at = segmentAt(offset, kind);
    if (at.empty() || at.end >= length()) {
        return {};
    }
    return segmentAt(at.end, kind);
}

TextSegment ReadingText::lineAt(int offset) const {
    // Offset 0 is kept apart because lastIndexOf takes -1 as the last character. In "ab\ncd",
    // offset 2 gives {0, 3} and offset 3 gives {3, 5}.
    const int start = offset == 0 ? 0 : static_cast<int>(whole_.lastIndexOf(u'\n', offset - 1)) + 1;
    const int newline = static_cast<int>(whole_.indexOf(u'\n', offset));
    return {start, newline < 0 ? length() : newline + 1};
}

// Words and sentences are found as Unicode finds them (UAX #29): a '\n' always ends a
// sentence, and a run of blanks is a piece of its own between two words.
TextSegment ReadingText::foundAt(int offset, QAccessible::TextBoundaryType kind) const {
    const auto type = kind == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                        : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(type, whole_);
    finder.setPosition(offset);
    const int start =
        finder.isAtBoundary() ? offset : static_cast<int>(finder.toPreviousBoundary());
    // toPreviousBoundary may have moved the finder, so it is set back before looking ahead.
    finder.setPosition(offset);
    const int end = static_cast<int>(finder.toNextBoundary());
    return {std::max(start, 0), end < 0 ? length() : end};
}

}  // namespace velmora
