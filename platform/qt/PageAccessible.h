// What a screen reader learns of the page area: a document named "Page" whose text interface
// holds the whole page in reading order (PageWidget::readingText): the title as the first
// line, set in bold in the text's attributes, then the page's text with a '\n' wherever the
// page breaks a line, whatever of it is scrolled out of view. Lines and paragraphs are the
// page's own lines, not the screen's wrapping (ReadingText::segmentAt). The caret is the
// screen reader's own: it moves through the text, not the page. There is no selection. Value
// and description stay the text the last paint left visible (PageWidget::shownText). The
// page's controls are its children and speak for themselves.
#pragma once

#include <QAccessibleWidget>

namespace velmora {

class PageWidget;
class ReadingText;

class PageAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit PageAccessible(PageWidget* page);

    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // --- QAccessibleTextInterface --------------------------------------------------------
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Makes Qt ask this class for the page areas; once per process is enough.
    static void install();

  private:
    static QAccessibleInterface* make(const QString& className, QObject* object);
    const PageWidget& page() const;
    const ReadingText& reading() const;
    // Offset -2 stands for the caret, as Qt's text interfaces take it.
    int resolved(int offset) const;

    // The text of a piece, its start and end; -1 for both when there is none.
    template <class Find>
    QString piece(Find find, int* startOffset, int* endOffset) const;
};

}  // namespace velmora
