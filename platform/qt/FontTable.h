// The fonts of the Qt backend by handle. Handle 0 is the window's default font; the others are
// the standard proportional face (DejaVu Sans) at a pixel height and weight.
#pragma once

#include <QFont>
#include "platform/HandleTable.h"
#include "platform/PlatformTypes.h"

namespace velmora {

class FontTable {
  public:
    static constexpr const char* kFaceName = "DejaVu Sans";
    // Pixel size of the default font: 16 pixels from ascent to descent, 7 pixels average width,
    // the metrics of the window font the reader was laid out for.
    static constexpr int kDefaultPixelSize = 14;

    FontTable();

    // Weights are on the usual 100 (thin) to 900 (black) scale; 0 means normal.
    FontHandle create(int pixelHeight, int weight);
    void destroy(FontHandle font);
    // A handle that is not, or no longer, there gives the default font.
    const QFont& font(FontHandle font) const;
    const QFont& defaultFont() const { return default_; }

    static QFont makeFont(int pixelHeight, int weight);

  private:
    QFont default_;
    HandleTable<QFont> fonts_;  // released slots are handed out again
};

}  // namespace velmora
