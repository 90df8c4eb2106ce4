#pragma once

namespace vantor {

// Hooks the A/B configuration step, the analytics services, the play-time and
// retention services and the update check into the SDK's start, and takes the
// package name and app version from the settings. Call once, after
// InstallRuntime and before the first load stage; later calls do nothing.
void InstallAnalytics();

}  // namespace vantor
