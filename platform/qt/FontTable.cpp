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
    return fonts_.add(makeFont(pixelHeight, weight));
}

void FontTable::destroy(FontHandle font) {
    if (QFont* entry = fonts_.find(font)) {
        *entry = QFont();
        fonts_.remove(font);
    }
}

const QFont& FontTable::font(FontHandle font) const {
    const QFont* entry = fonts_.find(font);
    return entry != nullptr ? *entry : default_;
}

}  // namespace velmora
