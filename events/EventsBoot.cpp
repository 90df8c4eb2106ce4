/*
 * Wires the live events into the game in one pass: tables first, then services, then the purchase
 * recorders handed to PurchaseGrant among the pass, endless, spin, rank and merge registrations.
 * Nothing here guards against a second call, which would run the whole list again.
 */
#include "events/EventsBoot.h"

#include "events/EventServiceRegistration.h"
#include "events/EventTables.h"
#include "events/endless/EndlessHud.h"
#include "events/merge/MergeEventHud.h"
#include "events/merge/MergeEventRules.h"
#include "events/pass/MergeTicketPass.h"
#include "events/pass/PassHud.h"
#include "events/pass/TaskTicketPass.h"
#include "events/rank/RankBoot.h"
#include "events/spin/SpinEventServices.h"
#include "monetization/store/PurchaseGrant.h"

namespace mk {

void RegisterEvents() {
  RegisterEventTables();
  RegisterEventServices();
  PurchaseGrant::AddOwnershipRecorder(MergeTicketPass::RecordPurchase);
  PurchaseGrant::AddOwnershipRecorder(TaskTicketPass::RecordPurchase);
  RegisterPassHud();
  RegisterEndlessOffer();
  RegisterSpin();
  RegisterRankEvent();
  PurchaseGrant::AddOwnershipRecorder(MergeEventPack::RecordPurchase);
  RegisterMergeEventHud();
}

}  // namespace mk
