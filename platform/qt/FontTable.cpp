#include "platform/qt/FontTable.h"

#include <algorithm>
#include <cstdlib>

namespace velmora {

namespace {

constexpr int kNormalWeight = 400;

}  // namespace

FontTable::FontTable() : default_(makeFont(kDefaultPixelSize, kNormalWeight)) {}

QFont FontTable::makeFont(int pixelHeight, int weight) {
    QFont font(QString::fromLatin1(kFaceName));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(std::abs(pixelHeight), 1));
    // Qt's weights use the same scale as the reader's (Light 300, Normal 400, Bold 700). The
    // reader asks for its body text at 300; the desktop face it was made for has no lighter
    // cut than the regular one, so it rendered regular. DejaVu Sans does have one (ExtraLight,
    // too faint to read a page in), so anything lighter than normal is drawn normal.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, kNormalWeight, 1000)));
    return font;
}

FontHandle FontTable::create(int pixelHeight, int weight) {
    Entry entry{makeFont(pixelHeight, weight), true};
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].live) {
            entries_[i] = entry;
            return static_cast<FontHandle>(i + 1);
        }
    }
    entries_.push_back(entry);
    return static_cast<FontHandle>(entries_.size());
}

void FontTable::destroy(FontHandle font) {
    if (font > 0 && static_cast<std::size_t>(font) <= entries_.size()) {
        Entry& entry = entries_[static_cast<std::size_t>(font) - 1];
        entry.live = false;
        entry.font = QFont();
    }
}

const QFont& FontTable::font(FontHandle font) const {
    if (font <= 0 || static_cast<std::size_t>(font) > entries_.size()) {
        return default_;
    }
    const Entry& entry = entries_[static_cast<std::size_t>(font) - 1];
    return entry.live ? entry.font : default_;
}

}  // namespace velmora
