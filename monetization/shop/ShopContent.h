#pragma once

namespace mk {

class ShopPanelController;

// The shop's content: the three tabs with their packs, free videos, gem-to-coin
// packs, daily supplies and boxes. Returns the panel's controller.
ShopPanelController* BuildShopPanel();

}  // namespace mk
