#pragma once

namespace vantor {

// Hooks the SDK core into the engine's three load stages, registers its
// initialisation step, its pioneer service (the main-thread record) and its
// terminal service (the store's file write). The application calls it once
// before raising the first stage; later calls do nothing.
void InstallRuntime();

}  // namespace vantor
