#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/KillRounds.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

constexpr const char* kClock = "2027-03-01 10:00:00";
constexpr const char* kGemPack = "com.marigold.kitchen.gempack1";  // 50 gems, 0.99
constexpr const char* kStart = "run 4\nconsent accept\nrun 4\n";

GameRun Play(const TempFolder& dir, const std::string& policy, const std::string& script) {
  return RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", kClock, "--seed", "3", "--set",
                  "store.test_policy=" + policy, "--set", "store.test_delay=0.2", "--script", "-"},
                 script);
}

nlohmann::json LastWith(const GameRun& run, const std::string& key) {
  nlohmann::json found;
  for (const auto& line : run.Lines()) {
    auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_object() && json.contains(key)) found = json;
  }
  return found;
}

int Gems(const nlohmann::json& state) {
  for (const auto& c : state["data"]["collectibles"]) {
    if (c["id"] == 2000000) return c["amount"];
  }
  return -1;
}

int PurchaseEvents(const TempFolder& dir) {
  std::ifstream in(dir / "analytics.jsonl");
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(kGemPack) != std::string::npos;
  return count;
}

TEST(StorePurchaseScenarioTest, AnApprovedPackIsGrantedOnceAndForgottenByTheStore) {
  TempFolder dir;
  const auto run = Play(dir, "approve",
                        std::string(kStart) + "state\nstore buy " + kGemPack +
                            "\nrun 1\nstore\nstate\nrestart\nrun 6\n"
                            "store\nstate\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> states;
  for (const auto& line : run.Lines()) {
    auto json = nlohmann::json::parse(line);
    if (json.contains("data")) states.push_back(json);
  }
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(Gems(states[1]), Gems(states[0]) + 50);
  EXPECT_EQ(Gems(states[2]), Gems(states[1])) << "the restart grants nothing again";
  EXPECT_EQ(states[2]["data"]["AmountIAP"], 1);
  const auto store = LastWith(run, "pending");
  EXPECT_TRUE(store["pending"].empty());
  EXPECT_NEAR(store["total_spended"].get<double>(), 0.99, 1e-4);
  EXPECT_EQ(PurchaseEvents(dir), 1) << "one purchase report";
}

TEST(StorePurchaseScenarioTest, CancelledFailedAndUnansweredPurchasesGrantNothing) {
  for (const std::string policy : {"cancel", "fail", "ask"}) {
    SCOPED_TRACE(policy);
    TempFolder dir;
    const auto run = Play(dir, policy,
                          std::string(kStart) + "state\nstore buy " + kGemPack + "\nrun 1\nstore\n" +
                              (policy == "ask" ? "store answer cancel\nrun 1\n" : "") + "state\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<int> gems;
    for (const auto& line : run.Lines()) {
      auto json = nlohmann::json::parse(line);
      if (json.contains("data")) gems.push_back(Gems(json));
    }
    ASSERT_EQ(gems.size(), 2u);
    EXPECT_EQ(gems[1], gems[0]);
    EXPECT_EQ(PurchaseEvents(dir), 0);
  }
}

TEST(StorePurchaseScenarioTest, TheTestStoreDialogIsLabelledAndApprovesOnItsButton) {
  TempFolder dir;
  const auto run =
      Play(dir, "ask",
           std::string(kStart) + "state\nstore buy " + kGemPack +
               "\nrun 0.5\nfind TestStoreModal/Box/Heading\ntree TestStoreModal/Box/Heading\n"
               "tree TestStoreModal/Box/Product\ntap TestStoreModal/Box/BtnApprove\nrun 1\nstate\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("TEST STORE"), std::string::npos);
  // The pack by what it holds, as a store titles it, never its internal name.
  EXPECT_NE(run.out.find("\"text\":\"50 Gems\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Gempack1"), std::string::npos);
  std::vector<int> gems;
  for (const auto& line : run.Lines()) {
    auto json = nlohmann::json::parse(line);
    if (json.contains("data")) gems.push_back(Gems(json));
  }
  ASSERT_EQ(gems.size(), 2u);
  EXPECT_EQ(gems[1], gems[0] + 50);
}

std::string Receipt(const std::string& transactionId) {
  return nlohmann::json{{"Store", "MarigoldTestStore"},
                        {"TransactionID", transactionId},
                        {"ProductID", kGemPack},
                        {"Payload", "test-receipt-no-charge"},
                        {"Validated", true}}
      .dump();
}

nlohmann::json Approved(const std::string& transactionId) {
  return {{"transactionId", transactionId}, {"productId", kGemPack}, {"receipt", Receipt(transactionId)}};
}

// A store delivers what it holds, as it holds it: one transaction twice, an
// id with any text in it, an entry of the wrong shape. Each approved
// transaction is granted and counted once, in this start and the next ones,
// and the entry that cannot be read stays in the file.
TEST(StorePurchaseScenarioTest, WhatTheStoreHoldsIsGrantedOnceWhateverItsShape) {
  TempFolder dir;
  const auto first = Play(dir, "approve", std::string(kStart) + "state\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const int baseGems = Gems(LastWith(first, "data"));
  const nlohmann::json unreadable = {{"transactionId", 42}, {"productId", kGemPack}};
  const nlohmann::json pending = {{"transactions",
                                   {Approved("TEST-twice"), unreadable, Approved("TEST-twice"),
                                    Approved("TEST-a,b"), Approved("TEST-\"[x]\"")}}};
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "store_pending.json", pending.dump()));

  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    const auto run = Play(dir, "approve", "run 6\nstore\nstate\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Gems(LastWith(run, "data")), baseGems + 3 * 50);
    const auto store = LastWith(run, "pending");
    EXPECT_NEAR(store["total_spended"].get<double>(), 3 * 0.99, 1e-3);
    EXPECT_TRUE(store["pending"].empty()) << store.dump();
    const auto kept = nlohmann::json::parse(engine::ReadFile(dir / "store_pending.json").value());
    EXPECT_EQ(kept["transactions"], nlohmann::json::array({unreadable}));
  }
}

pid_t Spawn(const std::filesystem::path& dataDir, const std::filesystem::path& script) {
  return SpawnGame({"--headless", "--data-dir", dataDir.string(), "--clock", kClock, "--set",
                    "store.test_policy=approve", "--set", "store.test_delay=0", "--script", script.string()});
}

// Purchases are approved while the game is killed at random moments: each
// approved purchase is granted exactly once, at once or at a later start,
// never lost and never twice.
TEST(StorePurchaseScenarioTest, PurchasesSurviveKillsAndAreGrantedExactlyOnce) {
  TempFolder dir;
  const auto first = Play(dir, "approve", std::string(kStart) + "state\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const int baseGems = Gems(LastWith(first, "data"));
  ASSERT_GE(baseGems, 0);

  const auto script = dir / "buy.txt";
  {
    std::ofstream out(script);
    out << "run 3.5\n";
    for (int i = 0; i < 60; ++i) out << "store buy " << kGemPack << "\nframes 2\n";
    out << "quit\n";
  }
  const auto begin = std::chrono::steady_clock::now();
  const auto timing = Play(dir, "approve", "run 3.5\nquit\n");
  ASSERT_EQ(timing.exitCode, 0);
  const int startMs = MillisSince(begin);
  const KillPlan plan{
      .rounds = KillRoundCount(25, 4), .seed = 20270301, .window = {startMs, startMs * 2 + 150}};
  // What the kills left is read by the quiet start below.
  ASSERT_NO_FATAL_FAILURE(KillRounds(plan, [&] { return Spawn(dir.Path(), script); }));

  // A quiet start delivers what is still pending and the store confirms
  // everything. Each grant adds 50 gems and, once, 0.99 to the spending total:
  // a purchase granted twice would show as gems without their spending.
  const auto last = Play(dir, "approve", "run 8\nstore\nstate\nquit\n");
  ASSERT_EQ(last.exitCode, 0) << last.err;
  const auto state = LastWith(last, "data");
  const auto store = LastWith(last, "pending");
  EXPECT_TRUE(store["pending"].empty()) << store.dump();
  const int gained = Gems(state) - baseGems;
  // Every granted transaction stays in the save, so a store that delivers it again grants nothing.
  EXPECT_EQ(state["data"]["StoreTransactions"].size(), static_cast<std::size_t>(gained / 50));
  ASSERT_GT(gained, 0) << "no purchase was approved before the kills";
  EXPECT_EQ(gained % 50, 0);
  const double spent = store["total_spended"].get<double>();
  EXPECT_NEAR(spent, 0.99 * (gained / 50), 0.001 * (gained / 50) + 1e-3) << gained << " gems";
}

}  // namespace
}  // namespace mk
