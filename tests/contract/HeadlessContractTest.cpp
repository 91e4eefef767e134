// The platform contract on the headless backend.
#include "platform/headless/HeadlessPlatform.h"

#include "contract/PlatformContract.h"

namespace velmora::contract {
namespace {

// Runs the shared contract on the headless platform by turning the driver's calls into calls on a
// HeadlessPlatform it owns. The contract speaks in control handles while the platform's user
// actions take command ids, so clicks, typing and keys first go through a lookup of the control's
// record. Questions about a control's place or visibility read that record directly.
class HeadlessDriver final : public BackendDriver {
  public:
    explicit HeadlessDriver(WindowEvents& events) {
        // The handler is installed before the window is created, because the contract expects
        // "create" as the first logged event.
        platform_.window().setEventHandler(&events);
        platform_.window().createMainWindow(contractWindowSettings());
        platform_.window().showMainWindow();
    }

    PlatformRoles roles() override { return platform_.roles(); }

    void registerBitmap(int resourceId, const std::string& path) override {
        // The platform is given the size alone and no pixels; a file that cannot be read registers
        // as 0 by 0.
        const Size size = readBmpSize(path);
        platform_.addBitmap(resourceId, size.width, size.height);
    }

    bool click(ControlHandle control) override { return platform_.click(commandIdOf(control)); }

    void type(ControlHandle control, const std::string& text) override {
        platform_.type(commandIdOf(control), text);
    }

    void pressKey(ControlHandle control, Key key) override {
        // 0 means the main window and is passed on as it is; the lookup would turn it into -1 if
        // no control has that handle.
        platform_.pressKey(control == 0 ? 0 : commandIdOf(control), key);
    }

    bool fireTimer(int timerId) override { return platform_.fireTimer(timerId); }
    void runPostedMessages() override { platform_.runPostedMessages(); }

    Rect controlPlace(ControlHandle control) override {
        const ControlRecord* record = platform_.controlByHandle(control);
        return record != nullptr ? record->place : Rect{};
    }

    bool controlShown(ControlHandle control) override {
        const ControlRecord* record = platform_.controlByHandle(control);
        return record != nullptr && !record->destroyed && record->visible;
    }

    ControlHandle focusedControl() override { return platform_.focus(); }
    bool scrollBarEnabled() override { return platform_.scrollBarEnabled(); }
    bool windowExists() override { return platform_.windowExists(); }

    void answerMessageBoxes(std::vector<MessageBoxAnswer> answers) override {
        platform_.scriptMessageBoxAnswers(std::move(answers));
    }

  private:
    // -1 for a handle never handed out, so that it matches no control.
    int commandIdOf(ControlHandle control) const {
        const ControlRecord* record = platform_.controlByHandle(control);
        // A record can outlive its control, so the destroyed flag is tested as well as the
        // pointer.
        return record != nullptr && !record->destroyed ? record->settings.commandId : -1;
    }

    HeadlessPlatform platform_;
};

std::unique_ptr<BackendDriver> makeHeadless(WindowEvents& events) {
    return std::make_unique<HeadlessDriver>(events);
}

INSTANTIATE_PLATFORM_CONTRACT(Headless, ContractBackend{"Headless", &makeHeadless});

}  // namespace
}  // namespace velmora::contract
