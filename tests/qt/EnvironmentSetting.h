// An environment variable of this process set (or unset) while the setting lives, and put back
// as it was afterwards: the folders the come-forward socket is looked for in are read from the
// environment each time.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace velmora::test {

class EnvironmentSetting {
  public:
    // `value` nullopt unsets the variable.
    EnvironmentSetting(const char* name, const std::optional<QByteArray>& value)
        : name_(name), previous_(current(name)) {
        put(value);
    }
    ~EnvironmentSetting() { put(previous_); }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

  private:
    static std::optional<QByteArray> current(const char* name) {
        if (!qEnvironmentVariableIsSet(name)) {
            return std::nullopt;
        }
        return qgetenv(name);
    }
    void put(const std::optional<QByteArray>& value) const {
        if (value) {
            qputenv(name_, *value);
        } else {
            qunsetenv(name_);
        }
    }

    const char* name_;
    std::optional<QByteArray> previous_;
};

}  // namespace velmora::test
