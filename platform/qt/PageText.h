// The texts one paint of the page drew, kept so that the page can tell a screen reader what it
// shows. The reader draws its text piece by piece (a line may be several runs in different
// fonts); the pieces that can be seen are put back together as lines of text.
#pragma once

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

}  // namespace velmora
