#pragma once

// The store's services under the names their callers use.
#include "monetization/offers/StarterPackIcon.h"
#include "monetization/store/Pack.h"
