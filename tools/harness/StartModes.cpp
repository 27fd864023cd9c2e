#include "StartModes.hpp"

#include "platform/host/HeadlessHost.hpp"

namespace rt {

void StartModes::add(const std::string& option, Mode mode) { modes_[option] = std::move(mode); }

const StartModes::Mode* StartModes::find(const std::string& option) const {
  auto it = modes_.find(option);
  return it == modes_.end() ? nullptr : &it->second;
}

void registerStartModes(StartModes& modes) {
  modes.add("clip", {"CLASS", "an instance of a clip class on the stage, at the stage's origin",
                     [](HeadlessHost& host, const std::string& className, std::string& error) {
                       auto clip = host.library().create(className);
                       if (!clip) {
                         error = "no clip class '" + className + "' in the library";
                         return false;
                       }
                       host.stage()->addChild(clip);
                       return true;
                     }});
  // Game starts (a level, a screen) are added here once the game's screens exist.
}

}  // namespace rt
