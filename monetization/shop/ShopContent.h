#pragma once

namespace mk {

class ShopPanelController;

// The shop's content: the three tabs with their packs, free videos, gem-to-coin
// packs, daily supplies and boxes. Returns the panel's controller.
ShopPanelController* BuildShopPanel();

// After a visit that bought nothing: an energy popup waiting below the shop
// leads on to its offer when it closes.
void FollowUpAfterEmptyVisit();

}  // namespace mk
