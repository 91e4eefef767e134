// The page area of the main window: the client area the reader paints and places its controls
// in.
//
// The reader paints into a backing image outside Qt's paint events (a paint may show a modal
// message box, which must not run inside paintEvent); paintEvent only copies the image to the
// screen. The widget keeps the region that needs the reader's paint: all of it after a resize,
// the uncovered strip after a scroll, whatever the reader invalidates.
//
// Zoom: the widget is the page's logical size times the zoom, and its image has as many more
// pixels; the reader paints in logical units through a painter the image's pixel ratio scales.
// Regions and rectangles given to or taken from it are logical.
//
// It also keeps, for screen readers (PageAccessible), the text its last paint left visible and
// the whole text of the page the engine built last.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "platform/qt/PageText.h"

namespace velmora {

class PageWidget final : public QWidget {
    Q_OBJECT

  public:
    explicit PageWidget(QWidget* parent);

    // Called after every change of size, with the new size.
    void setResizeHandler(std::function<void(QSize)> handler);
    // Called once, after the first paint event has copied the image to the screen.
    void setFirstPaintHandler(std::function<void()> handler);

    // The reader's page size and the zoom it is shown at; the widget takes the zoomed size.
    void setZoomedSize(QSize logicalSize, int percent);
    QSize logicalSize() const { return logicalSize_; }
    QRect logicalRect() const { return QRect(QPoint(0, 0), logicalSize_); }
    int zoom() const { return zoom_; }
    // Schedules the widget's pixels under a logical region for the screen.
    void showPainted(const QRegion& logical);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    bool invalid() const { return !invalid_.isEmpty(); }
    void invalidate(const QRect& rect);
    void invalidateAll();
    // The region waiting for the reader's paint; it is valid afterwards.
    QRegion takeInvalid();

    // Moves the image's pixels inside `clip` by dy and invalidates the strip they uncover.
    void scrollImage(int dy, const QRect& clip);

    // The text the page shows, line by line; screen readers are told when it changes.
    const QString& shownText() const { return shownText_; }
    void setShownText(const QString& text);

    // The whole page in reading order, with the screen reader's caret in it.
    const ReadingText& readingText() const { return readingText_; }
    ReadingText& readingText() { return readingText_; }
    // A new page's text: screen readers are told that the page's text was replaced.
    void setReadingText(const QString& title, const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int scale() const;
    void makeImage();
    QRegion zoomedRegion(const QRegion& logical) const;

    QImage image_;
    QSize logicalSize_;
    int zoom_ = 100;
    QRegion invalid_;
    QString shownText_;
    ReadingText readingText_;
    std::function<void(QSize)> resized_;
    std::function<void()> firstPainted_;
};

}  // namespace velmora
