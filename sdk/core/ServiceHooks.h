#pragma once

namespace vantor {

// Runs before the game-continue event is raised.
class IPioneerService {
 public:
  virtual ~IPioneerService() = default;
  virtual void OnPreContinue() = 0;
};

// Runs after the game-stop event has been raised.
class ITerminalService {
 public:
  virtual ~ITerminalService() = default;
  virtual void OnPostStop() = 0;
};

}  // namespace vantor
