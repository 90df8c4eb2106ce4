#include "events/EventsBoot.h"

#include "events/pass/MergeTicketPass.h"
#include "events/pass/PassHud.h"
#include "events/pass/TaskTicketPass.h"
#include "events/rank/RankBoot.h"
#include "monetization/store/PurchaseGrant.h"

namespace mk {

void RegisterEvents() {
  PurchaseGrant::AddOwnershipRecorder(MergeTicketPass::RecordPurchase);
  PurchaseGrant::AddOwnershipRecorder(TaskTicketPass::RecordPurchase);
  RegisterPassHud();
  RegisterRankEvent();
}

}  // namespace mk
