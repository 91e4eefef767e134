/*
 * Answers system queries from Qt, the steady clock and uname, with the launch tokens as its only
 * state. They must be set before bringRunningReaderForward, which otherwise sends an empty token.
 */
#include "platform/qt/QtSystem.h"

#include <sys/utsname.h>

#include <QGuiApplication>
#include <QScreen>
#include <chrono>

#include "platform/qt/ComeForwardChannel.h"

namespace velmora {

LaunchTokens LaunchTokens::fromEnvironment() {
    return LaunchTokens{qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID")};
}

QByteArray LaunchTokens::forPlatform(QStringView platformName) const {
    if (platformName.startsWith(u"wayland")) {
        return activationToken;
    }
    if (platformName == u"xcb") {
        return startupId;
    }
    return {};
}

OsVersion QtSystem::parseOsRelease(const char* release) {
    OsVersion version;
    if (release == nullptr) {
        return version;
    }
    const char* p = release;
    auto number = [&p] {
        int value = 0;
        // Checked before each digit is added, so value never exceeds 999999 and cannot overflow
        // int.
        while (*p >= '0' && *p <= '9' && value < 100000) {
            value = value * 10 + (*p++ - '0');
        }
        return value;
    };
    version.major = number();
    // p is unmoved when no digit leads, so ".5" does not set minor to 5.
    if (p != release && *p == '.') {
        ++p;
        version.minor = number();
    }
    return version;
}

int QtSystem::screenHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 0;
}

std::uint32_t QtSystem::tickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Keeps the low 32 bits, so the count wraps after about 49.7 days; unsigned subtraction still
    // measures shorter spans across the wrap.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

OsVersion QtSystem::osVersion() {
    struct utsname name {};
    if (uname(&name) != 0) {
        return OsVersion{};
    }
    return parseOsRelease(name.release);
}

bool QtSystem::bringRunningReaderForward(const char* className) {
    // The name must come from the same className that createMainWindow listens under, or the
    // request finds no reader.
    return ComeForwardChannel::sendRequest(
        ComeForwardChannel::serverName(className),
        launchTokens_.forPlatform(QGuiApplication::platformName()));
}

}  // namespace velmora
