#include "events/EventsBoot.h"

#include "events/merge/MergeEventHud.h"
#include "events/merge/MergeEventRules.h"
#include "events/pass/MergeTicketPass.h"
#include "events/pass/PassHud.h"
#include "events/pass/TaskTicketPass.h"
#include "monetization/store/PurchaseGrant.h"

namespace mk {

void RegisterEvents() {
  PurchaseGrant::AddOwnershipRecorder(MergeTicketPass::RecordPurchase);
  PurchaseGrant::AddOwnershipRecorder(TaskTicketPass::RecordPurchase);
  RegisterPassHud();
  PurchaseGrant::AddOwnershipRecorder(MergeEventPack::RecordPurchase);
  RegisterMergeEventHud();
}

}  // namespace mk
