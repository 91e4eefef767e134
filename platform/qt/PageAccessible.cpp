/*
 * Answers accessibility queries about the page area from the text the page widget holds. Qt
 * reaches it through the factory that install() registers; make() then builds one object for a
 * page widget, and interface_cast exposes its text side. Nothing is stored here: each query reads
 * the widget's reading text afresh, and the caret lives there too. The segment queries share one
 * helper, which turns a found segment into a string and its two offsets.
 */
#include "platform/qt/PageAccessible.h"

#include <algorithm>

#include "platform/qt/PageText.h"
#include "platform/qt/PageWidget.h"

namespace velmora {

namespace {

// What the AT-SPI bridge passes on of a run's attributes: "font-weight" becomes "weight".
constexpr auto kTitleAttributes = "font-weight:bold;";

}  // namespace

PageAccessible::PageAccessible(PageWidget* page)
    : QAccessibleWidget(page, QAccessible::Document, QStringLiteral("Page")) {}

const PageWidget& PageAccessible::page() const {
    // The constructor takes nothing but a PageWidget, which is what makes this cast hold.
    return *static_cast<const PageWidget*>(widget());
}

const ReadingText& PageAccessible::reading() const {
    return page().readingText();
}

QString PageAccessible::text(QAccessible::Text kind) const {
    switch (kind) {
        // Other kinds, the name among them, are left to the base class, which was given "Page" at
        // construction.
        case QAccessible::Value:
        case QAccessible::Description:
            return page().shownText();
        default:
            return QAccessibleWidget::text(kind);
    }
}

void* PageAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        // The result is a void pointer, so the cast must come first: with two base classes, the
        // text interface's part of the object need not start where the object does.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

// --- the text interface -------------------------------------------------------------------

int PageAccessible::resolved(int offset) const {
    // Resolving at each call means -2 follows the caret as it moves; other offsets pass through
    // unchecked.
    return offset == -2 ? reading().caret() : offset;
}

// With no selection, whatever the index, both ends are the caret: an empty range.
void PageAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = reading().caret();
    *endOffset = reading().caret();
}

int PageAccessible::cursorPosition() const {
    return reading().caret();
}

void PageAccessible::setCursorPosition(int position) {
    // Goes through object() because page() gives only const access, and the caret has to be set.
    auto* widget = static_cast<PageWidget*>(object());
    widget->readingText().setCaret(position);
    // The event reports the caret read back after setting it, so listeners hear the position
    // actually stored.
    QAccessibleTextCursorEvent moved(widget, widget->readingText().caret());
    QAccessible::updateAccessibility(&moved);
}

QString PageAccessible::text(int startOffset, int endOffset) const {
    const int length = reading().length();
    const int start = std::clamp(startOffset, 0, length);
    // A negative end means the end of the text, and an end before the start gives an empty string.
    // With 10 characters, (4, -1) yields the six from 4 on, while (8, 3) becomes (8, 8).
    const int end = std::clamp(endOffset < 0 ? length : endOffset, start, length);
    return reading().whole().mid(start, end - start);
}

// Both offsets are written on every path, so callers never see them unset. The search comes in as
// a callable, which leaves the before, after and at queries differing only in the segment they ask
// for.
template <class Find>
QString PageAccessible::piece(Find find, int* startOffset, int* endOffset) const {
    const TextSegment segment = find();
    if (segment.empty()) {
        *startOffset = -1;
        *endOffset = -1;
        return {};
    }
    *startOffset = segment.start;
    *endOffset = segment.end;
    return reading().whole().mid(segment.start, segment.end - segment.start);
}

QString PageAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return piece([&] { return reading().segmentBefore(resolved(offset), boundaryType); },
                 startOffset, endOffset);
}

QString PageAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    return piece([&] { return reading().segmentAfter(resolved(offset), boundaryType); },
                 startOffset, endOffset);
}

QString PageAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
    return piece([&] { return reading().segmentAt(resolved(offset), boundaryType); }, startOffset,
                 endOffset);
}

int PageAccessible::characterCount() const {
    return reading().length();
}

// Where a character was drawn is not kept (the page's text is drawn in pieces that wrap and
// scroll), so a character has no place of its own and no point names one.
QRect PageAccessible::characterRect(int) const {
    return {};
}

int PageAccessible::offsetAtPoint(const QPoint&) const {
    return -1;
}

// The title is the one run with an attribute; the rest of the text is one run without any.
QString PageAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // Clamping lets an offset outside the text still land in a run. With a title of 5 in a text of
    // 40, offset 3 gives the bold run 0 to 5 and offset 5 the plain run 5 to 40; without a title,
    // the plain run starts at 0.
    const int at = std::clamp(resolved(offset), 0, reading().length());
    const int title = reading().titleLength();
    if (at < title) {
        *startOffset = 0;
        *endOffset = title;
        return QString::fromLatin1(kTitleAttributes);
    }
    *startOffset = title;
    *endOffset = reading().length();
    return {};
}

// --- the factory --------------------------------------------------------------------------

void PageAccessible::install() {
    // A static local is initialised once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&PageAccessible::make);
        return true;
    }();
    (void)installed;
}

// Qt asks for the object's own class first, then for each base class in turn.
QAccessibleInterface* PageAccessible::make(const QString& className, QObject* object) {
    auto* page = qobject_cast<PageWidget*>(object);
    // The object stays the same while the class names change, so the cast alone would accept every
    // name asked. Comparing the name as well answers only for PageWidget itself; null lets Qt go
    // on looking.
    if (page == nullptr || className != QLatin1String(PageWidget::staticMetaObject.className())) {
        return nullptr;
    }
    // Qt's accessibility cache takes over the new object and deletes it.
    return new PageAccessible(page);
}

}  // namespace velmora
