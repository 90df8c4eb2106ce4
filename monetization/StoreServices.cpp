/*
 * Reports the starter pack as inactive on each call.
 */
#include "monetization/StoreServices.h"

namespace mk {

bool StarterPackIcon::IsStarterPackActive() { return false; }

}  // namespace mk
