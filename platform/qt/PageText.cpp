#include "platform/qt/PageText.h"

#include <QStringList>

namespace velmora {

namespace {

// Whether two places share some of their rows.
bool sameLine(const QRect& line, const QRect& place) {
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

}  // namespace velmora
