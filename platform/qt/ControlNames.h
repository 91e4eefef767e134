// What screen readers and tooltips call a control whose label is only a short mark: the
// navigation bar's picture buttons are labelled "?", "Rstrt", "Info", "Rtrn", "Prev" and
// "Next", which read badly aloud. Any other label is its own name.
#pragma once

#include <QString>

namespace velmora {

inline QString spokenName(const QString& label) {
    struct Name {
        const char* label;
        const char* spoken;
    };
    static constexpr Name kNames[] = {
        {"?", "Help"},      {"Rstrt", "Restart screen"}, {"Info", "Information"},
        {"Rtrn", "Return"}, {"Prev", "Previous page"},   {"Next", "Next page"},
    };
    for (const Name& name : kNames) {
        if (label == QLatin1String(name.label)) {
            return QString::fromLatin1(name.spoken);
        }
    }
    return label;
}

}  // namespace velmora
