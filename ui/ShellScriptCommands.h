#pragma once

namespace mk {

// Script driver commands of the interface shell:
//   topbar               the top bar's texts and the values they show
//   popups               the panel stack, bottom to top, and the popup flag
//   reward KEY AMOUNT    grants a reward as a pack does and shows the reward popup
//   settings             opens the settings popup
void RegisterShellScriptCommands();

}  // namespace mk
