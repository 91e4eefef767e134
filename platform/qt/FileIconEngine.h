// An icon made of image files, one a size, that reads its files only when a picture of it is
// first asked for.
//
// QIcon reads and decodes every file handed to it at once. A window icon is wanted only by a
// window system that shows one (on X11 once the window is mapped; never on the offscreen
// platform), so reading it while the window is being made would only delay the first page.
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QStringList>
#include <optional>

namespace velmora {

class FileIconEngine final : public QIconEngine {
  public:
    explicit FileIconEngine(QStringList files);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    // Without reading the files: whether none of them exists.
    bool isNull() override;

  private:
    const QIcon& icon();

    QStringList files_;
    std::optional<QIcon> icon_;  // read on first use
};

}  // namespace velmora
