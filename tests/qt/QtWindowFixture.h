// A QtPlatform with its main window shown, a recording WindowEvents, and helpers to make
// controls and paint: the common start of the Qt backend's own tests.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>

#include "QtTestDriver.h"
#include "contract/ContractEvents.h"

namespace velmora::test {

class QtWindowFixture : public ::testing::Test {
  protected:
    // Creates and shows the window; `prepare` runs on the platform before.
    void open(const std::function<void(QtPlatform&)>& prepare = {},
              MainWindowSettings settings = contract::contractWindowSettings()) {
        driver = std::make_unique<QtTestDriver>(events, settings, prepare);
        events.log.clear();
    }

    void SetUp() override { open(); }

    QtPlatform& qt() { return driver->qt(); }

    ControlHandle create(ControlKind kind, int commandId, Rect place, const char* text = "",
                         bool border = true) {
        ControlSettings settings;
        settings.kind = kind;
        settings.commandId = commandId;
        settings.x = place.left;
        settings.y = place.top;
        settings.width = place.width();
        settings.height = place.height();
        settings.text = text;
        settings.border = border;
        return qt().controls().createControl(settings);
    }

    // Paints the whole page once with `draw`, through the reader's paint path.
    void paintWith(const std::function<void(Surface&)>& draw) {
        events.paint = [this, draw] {
            Surface& surface = qt().drawing().beginPaint();
            draw(surface);
            qt().drawing().endPaint();
        };
        qt().window().invalidateAll();
        qt().window().updateNow();
        events.paint = nullptr;
    }

    QImage page() { return *pageImageOf(qt()); }

    contract::ContractEvents events;
    std::unique_ptr<QtTestDriver> driver;
};

inline bool isWhite(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

inline bool isBlack(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

}  // namespace velmora::test
