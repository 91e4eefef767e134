// The Qt system role: the primary screen's height, a monotonic millisecond clock, the kernel
// release as the operating system version, and the request to come forward sent to a running
// reader's local socket, with the activation token this copy's launcher gave it.
#pragma once

#include <QByteArray>
#include <QStringView>
#include <cstdint>
#include <utility>

#include "platform/System.h"

namespace velmora {

// The tokens a launcher hands a program it starts, so that the window the program brings up
// may take the focus: XDG_ACTIVATION_TOKEN on Wayland, the startup-notification id
// DESKTOP_STARTUP_ID on X11. They are read before QApplication exists, because Qt's X11
// plugin takes DESKTOP_STARTUP_ID out of the environment when it starts.
struct LaunchTokens {
    QByteArray activationToken;
    QByteArray startupId;

    static LaunchTokens fromEnvironment();
    // The one the named Qt platform can use ("wayland…" or "xcb"); empty for any other.
    QByteArray forPlatform(QStringView platformName) const;
};

class QtSystem final : public System {
  public:
    // What this copy hands a running reader when it asks it to come forward.
    void setLaunchTokens(LaunchTokens tokens) { launchTokens_ = std::move(tokens); }

    // "6.1.0-13-amd64" → 6.1; what cannot be read is 0.
    static OsVersion parseOsRelease(const char* release);

    int screenHeight() override;
    std::uint32_t tickCount() override;
    OsVersion osVersion() override;
    bool bringRunningReaderForward(const char* className) override;

  private:
    LaunchTokens launchTokens_;
};

}  // namespace velmora
