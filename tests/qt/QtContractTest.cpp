// The platform contract on the Qt backend.
#include "QtTestDriver.h"
#include "contract/PlatformContract.h"

namespace velmora::contract {
namespace {

std::unique_ptr<BackendDriver> makeQt(WindowEvents& events) {
    return std::make_unique<test::QtTestDriver>(events, contractWindowSettings());
}

INSTANTIATE_PLATFORM_CONTRACT(Qt, ContractBackend{"Qt", &makeQt});

}  // namespace
}  // namespace velmora::contract
